// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/ChipProgrammerActions.h"

#include "programmer/PrivateImage.h"
#include "ui/BurnDialog.h"
#include "ui/BurnTexts.h"
#include "ui/CompileMessages.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace quorlix {

namespace {

// The compile of a burn asks nothing and shows nothing: the private image is a matter of moments.
class QuietCompileFeedback final : public CompileFeedback {
public:
    // The answer is always no: a folder the compile would have to ask about is not created, and
    // start() gets a failure to deal with instead.
    bool confirmCreateFolder(const QString&) override { return false; }
    void prepareBars(qint32, qint32) override {}
    void setAddingFile(const QString&) override {}
    void setFileBarValue(qint32) override {}
    void setTotalBarValue(qint32) override {}
    // Runs no events, because m_dialog is not set and the actions are still enabled while the
    // image is compiled: a second trigger handled here would pass the check at the top of start().
    void processEvents() override {}
};

}  // namespace

// The window owns this object, and this object owns both actions. They are only made here; the
// window puts them on itself and into its menu.
ChipProgrammerActions::ChipProgrammerActions(QWidget* window, std::function<std::optional<BurnInputs>()> inputs)
    : QObject(window), m_window(window), m_inputs(std::move(inputs))
{
    m_burn = new QAction(QStringLiteral("&Burn to Chip..."), this);
    m_burn->setObjectName(QStringLiteral("actBurnChip"));
    m_burn->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    connect(m_burn, &QAction::triggered, this, [this] { start(BurnOptions::Job::Burn); });
    m_read = new QAction(QStringLiteral("&Read Chip and Verify..."), this);
    m_read->setObjectName(QStringLiteral("actReadChip"));
    connect(m_read, &QAction::triggered, this, [this] { start(BurnOptions::Job::Read); });
}

BurnDialog* ChipProgrammerActions::runningDialog() const
{
    return m_dialog;
}

// What can fail comes before the dialog is made: inputs, plan, image, preparation. The plan is
// made ahead of the compile, so that a programmer that cannot be used is refused before any image
// is built.
void ChipProgrammerActions::start(BurnOptions::Job job)
{
    // A QPointer turns null by itself when the dialog is deleted, so nothing has to reset it.
    if (m_dialog)
        return;
    std::optional<BurnInputs> inputs = m_inputs();
    if (!inputs)
        return;
    BurnOptions options;
    options.job = job;
    Result<BurnPlan, PlanFault> plan = BurnPlan::make(inputs->programmers, QString(), inputs->verify.mode, options);
    if (!plan) {
        MessageBox::show(m_window, burnRefusedText(plan.error()), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    QuietCompileFeedback feedback;
    const Result<std::shared_ptr<const AnonymousFile>, CompileFailure> image =
        compilePrivateImage(inputs->compile, feedback);
    if (!image) {
        // Told as the window's compile tells it.
        if (const std::optional<MessageRequest> message = compileFailureMessage(image.error()))
            MessageBox::show(m_window, message->text, message->buttons, message->icon, message->title);
        return;
    }
    if (const Result<void> prepared = plan->prepare(*image); !prepared) {
        MessageBox::show(m_window, prepared.error(), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    // Moves the plan into the dialog, so it has to be prepared before this line and must not be
    // used after it.
    m_dialog = new BurnDialog(m_window, std::move(*plan), inputs->verify, inputs->dat);
    // No second burn while one runs; the actions come back when its dialog has gone.
    m_burn->setEnabled(false);
    m_read->setEnabled(false);
    // With this object as the context, the connection ends when it is destroyed before the dialog,
    // and the function cannot touch deleted actions.
    connect(m_dialog, &QObject::destroyed, this, [this] {
        m_burn->setEnabled(true);
        m_read->setEnabled(true);
    });
    m_dialog->show();
}

}  // namespace quorlix
