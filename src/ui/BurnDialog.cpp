// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/BurnDialog.h"

#include "programmer/CommandLine.h"
#include "ui/BurnTexts.h"
#include "ui/VerifyDialog.h"
#include "widgets/DesignFont.h"
#include "widgets/MessageBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quorlix {

namespace {

// The view keeps this many lines of a programmer that prints a lot.
constexpr int kKeptOutputLines = 5000;

// The desktop's fixed-width font, asked for as such where the desktop names none.
QFont fixedWidthFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

BurnDialog::BurnDialog(QWidget* mainWindow, BurnPlan plan, VerifyRequest verify, std::shared_ptr<const DatFile> dat)
    : QDialog(mainWindow), m_plan(std::move(plan)), m_verify(std::move(verify)), m_dat(std::move(dat))
{
    setObjectName(QStringLiteral("frmBurn"));
    setWindowTitle(m_plan.job() == BurnOptions::Job::Read ? QStringLiteral("Read Chip and Verify")
                                                          : QStringLiteral("Burn to Chip"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(designFont(false));
    resize(640, 420);

    auto* layout = new QVBoxLayout(this);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("lblStep"));
    m_step->setTextFormat(Qt::PlainText);
    layout->addWidget(m_step);
    m_command = new QLabel(this);
    m_command->setObjectName(QStringLiteral("lblCommand"));
    m_command->setTextFormat(Qt::PlainText);
    m_command->setWordWrap(true);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_command->setFont(fixedWidthFont());
    layout->addWidget(m_command);

    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("txtProgrammerOutput"));
    m_output->setReadOnly(true);
    m_output->setFont(fixedWidthFont());
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setMaximumBlockCount(kKeptOutputLines);
    layout->addWidget(m_output);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgProgrammer"));
    m_bar->setRange(0, 0);  // busy until the programmer prints a percentage
    layout->addWidget(m_bar);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_sequence = new BurnSequence(m_plan.steps(), m_plan.asksForEachPass(), this);
    connect(m_sequence, &BurnSequence::stepStarted, this, &BurnDialog::onStepStarted);
    connect(m_sequence, &BurnSequence::passWanted, this, &BurnDialog::onPassWanted);
    connect(m_sequence, &BurnSequence::finished, this, &BurnDialog::onFinished);
    connect(&m_sequence->runner(), &ProgrammerRunner::outputReceived, this, &BurnDialog::appendOutput);
    connect(&m_sequence->runner(), &ProgrammerRunner::progressHinted, this, [this](int percent) {
        m_bar->setRange(0, 100);
        m_bar->setValue(percent);
    });
    // The questions of a multi-pass mode come once the dialog shows.
    QMetaObject::invokeMethod(m_sequence, &BurnSequence::start, Qt::QueuedConnection);
}

QString BurnDialog::outputText() const
{
    return m_output->toPlainText();
}

void BurnDialog::done(int result)
{
    if (!m_running) {
        QDialog::done(result);
        return;
    }
    m_closeWhenStopped = true;
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Stopping the programmer..."));
    m_sequence->cancel();
}

void BurnDialog::onStepStarted(const ProgrammerStep& step)
{
    m_step->setText(stepCaption(step));
    m_command->setText(shellQuoted(step.invocation.arguments));
    m_bar->setRange(0, 0);
    if (!m_output->document()->isEmpty())
        m_output->appendPlainText(QString());
}

void BurnDialog::onPassWanted(qint32 pass, qint32 passes)
{
    if (MessageBox::show(this, passQuestion(pass, passes), MessageButtons::YesNo, MessageIcon::Information)
        == MessageAnswer::Yes)
        m_sequence->proceed();
    else
        m_sequence->cancel();
}

void BurnDialog::appendOutput(const QByteArray& bytes)
{
    // Shown as a terminal shows it, line by line: a carriage return draws the line again from its
    // start (a progress line stays one line), escape sequences and other controls show nothing.
    static const QRegularExpression hidden(
        QStringLiteral("\x1b\\[[0-9;?]*[A-Za-z]|[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]"));
    static const QRegularExpression pieces(QStringLiteral("\r|\n|[^\r\n]+"));
    const QString text = QString(m_decoder.decode(bytes)).remove(hidden);
    QTextCursor end(m_output->document());
    end.movePosition(QTextCursor::End);
    for (const QRegularExpressionMatch& piece : pieces.globalMatch(text)) {
        const QString part = piece.captured();
        if (part == QLatin1String("\r")) {
            m_lineRedrawn = true;
            continue;
        }
        if (m_lineRedrawn && part != QLatin1String("\n")) {
            end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            end.removeSelectedText();
        }
        m_lineRedrawn = false;
        end.insertText(part);
    }
    m_output->ensureCursorVisible();
}

void BurnDialog::onFinished(const SequenceResult& result)
{
    m_running = false;
    m_bar->setRange(0, 100);
    m_cancel->setText(QStringLiteral("Close"));
    m_cancel->setEnabled(true);
    if (m_closeWhenStopped) {
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (!result.succeeded) {
        m_bar->setValue(0);
        m_status->setText(runEndedText(result));
        return;
    }
    m_bar->setValue(100);
    if (!m_plan.readsChip()) {
        m_status->setText(QStringLiteral("Written."));
        return;
    }
    verifyChip();
}

void BurnDialog::verifyChip()
{
    Result<AnonymousFile> chip = m_plan.dumpOfChip();
    if (!chip) {
        m_status->setText(chip.error());
        return;
    }
    auto held = std::make_shared<const AnonymousFile>(std::move(*chip));
    VerifyRequest request = m_verify;
    request.dumpName = QStringLiteral("chip");
    request.dumpPath = held->path();
    (new VerifyDialog(parentWidget(), request, m_dat, held))->show();
    QDialog::done(QDialog::Accepted);
}

}  // namespace quorlix
