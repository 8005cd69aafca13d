// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/VerifyDialog.h"

#include "chip/DatFile.h"
#include "report/CheckFailureText.h"
#include "report/VerifyReport.h"
#include "widgets/DesignFont.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorlix {

namespace {

// Runs a dump verification on a WindowJob and turns its outcome into rows, a summary and text for
// the clipboard. The work writes m_verified and the shared progress; a timer polls that progress
// for the bar, and onFinished reads m_verified on the window's thread once the work has returned.
// Closing and destruction both cancel first and then wait, so the work has ended before the
// members it writes to are gone.
enum Column { LabelColumn, FileColumn, ResultColumn, DifferenceColumn };
constexpr int kProgressSteps = 1000;
constexpr int kProgressInterval = 50;  // ms between redraws of the bar

// The result column: "match", or why the bank differs where verify can tell.
QString resultText(const QStringList& fields)
{
    // A match wins over any note; a bank that does not match shows its note, or its plain status
    // when the note is empty.
    if (fields[StatusField] == QStringLiteral("match") || fields[NoteField].isEmpty())
        return fields[StatusField];
    return fields[NoteField];
}

}  // namespace

VerifyDialog::VerifyDialog(QWidget* mainWindow, const VerifyRequest& request, std::shared_ptr<const DatFile> dat,
                           std::shared_ptr<const AnonymousFile> heldDump)
    : QDialog(mainWindow), m_request(request), m_dat(std::move(dat)), m_heldDump(std::move(heldDump))
{
    setObjectName(QStringLiteral("frmVerify"));
    setWindowTitle(QStringLiteral("Verify Chip Dump"));
    // The dialog deletes itself once closed, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(designFont(false));

    auto* layout = new QVBoxLayout(this);
    auto* dump = new QLabel(QStringLiteral("Dump: ") + request.dumpName, this);
    dump->setObjectName(QStringLiteral("lblDump"));
    dump->setTextFormat(Qt::PlainText);
    layout->addWidget(dump);

    m_banks = new QTreeWidget(this);
    m_banks->setObjectName(QStringLiteral("lstBanks"));
    m_banks->setRootIsDecorated(false);
    m_banks->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("File"), QStringLiteral("Result"),
                              QStringLiteral("First Difference")});
    m_banks->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_banks);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgVerify"));
    m_bar->setRange(0, kProgressSteps);
    // Widened to 64 bits before multiplying, so a large dump cannot overflow. The limit itself is
    // excluded: 8 banks of 524288 bytes make exactly 4194304, and the bar stays hidden.
    m_bar->setVisible(qint64(request.mode.binCount) * request.mode.binFileSize > kProgressFrom);
    layout->addWidget(m_bar);

    m_summary = new QLabel(QStringLiteral("Verifying..."), this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("cmdCopy"));
    m_copy->setEnabled(false);
    connect(m_copy, &QPushButton::clicked, this, &VerifyDialog::copyReport);
    buttons->addWidget(m_copy);
    m_close = new QPushButton(QStringLiteral("Cancel"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    connect(m_close, &QPushButton::clicked, this, &VerifyDialog::reject);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(600, 230);

    connect(&m_progressTimer, &QTimer::timeout, this, &VerifyDialog::showProgress);
    // Nothing is on screen yet, so isVisible() would be false here even for a wanted bar;
    // isHidden() reports only the explicit choice made above.
    if (!m_bar->isHidden())
        m_progressTimer.start(kProgressInterval);
    // The worker holds the progress and its own copy of the request, so it never reaches into the
    // dialog; the dialog waits for it before it goes all the same.
    m_job = std::make_unique<WindowJob>(
        this, [this, request, progress = m_progress] { m_verified = verifyDump(request, *progress); },
        [this] { onFinished(); });
}

// Covers deletion that does not go through done, such as the main window deleting its children.
VerifyDialog::~VerifyDialog()
{
    m_progress->cancel();
    m_job->wait();
}

void VerifyDialog::done(int result)
{
    // Cancelled before waiting, because the wait blocks the window's thread and may even do the
    // work here when no pool thread has begun it.
    m_progress->cancel();
    m_job->wait();
    QDialog::done(result);
}

void VerifyDialog::showProgress()
{
    // At least 1, so that a mode with no banks or an empty bank size cannot divide by zero.
    const qint64 total = qMax<qint64>(1, qint64(m_request.mode.binCount) * m_request.mode.binFileSize);
    // Scaled before dividing to keep the fraction: 2 MiB done of 8 MiB gives 250 of 1000 steps.
    m_bar->setValue(int(m_progress->done() * kProgressSteps / total));
}

void VerifyDialog::onFinished()
{
    m_finished = true;
    m_progressTimer.stop();
    m_bar->hide();
    m_close->setText(QStringLiteral("Close"));
    // Holds a value by now, since WindowJob calls this only after the work has assigned it.
    const Result<VerifyOutcome, CheckFailure> outcome = *m_verified;
    // On failure m_outcome stays empty, so Copy remains disabled and reportLines returns nothing.
    if (!outcome) {
        m_summary->setText(checkFailureText(outcome.error()));
        return;
    }
    m_outcome = *outcome;
    for (const QStringList& fields : verifyBankFields(m_request, *m_outcome, m_dat.get())) {
        auto* row = new QTreeWidgetItem(
            m_banks, {fields[LabelField], fields[FileField], resultText(fields), fields[FirstDifferenceField]});
        row->setToolTip(FileColumn, fields[FileField]);
        row->setToolTip(ResultColumn, resultText(fields));
    }
    m_summary->setText(verifySummary(m_request, *m_outcome));
    m_copy->setEnabled(true);
}

QStringList VerifyDialog::reportLines() const
{
    return m_outcome ? verifyReportLines(m_request, *m_outcome, m_dat.get()) : QStringList();
}

void VerifyDialog::copyReport()
{
    QApplication::clipboard()->setText(reportLines().join(u'\n') + u'\n');
}

}  // namespace quorlix
