// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/BurnTexts.h"

#include "report/ProgrammerTexts.h"

namespace quorlix {

namespace {

// What is wrong with the programmer's entry in settings.xml.
QString settingsFaultText(const ProgrammerFault& fault)
{
    const QString command = u'<' + actionElementName(fault.action) + u'>';
    switch (fault.kind) {
    case ProgrammerFault::Kind::NoName:
        return QStringLiteral("it has no name");
    case ProgrammerFault::Kind::MissingCommand:
        return QStringLiteral("it has no ") + command;
    case ProgrammerFault::Kind::EmptyProgram:
        return command + QStringLiteral(" names no program");
    case ProgrammerFault::Kind::UnknownPlaceholder:
        return command + QStringLiteral(" holds the unknown placeholder ") + fault.text;
    case ProgrammerFault::Kind::MissingPlaceholder:
        return command + QStringLiteral(" lacks ") + fault.text;
    case ProgrammerFault::Kind::BadWatchdog:
        break;
    }
    return QStringLiteral("its <watchdog> \"%1\" is no number of seconds").arg(fault.text);
}

}  // namespace

QString burnRefusedText(const PlanFault& fault)
{
    switch (fault.kind) {
    case PlanFault::Kind::NoProgrammers:
        return QStringLiteral(
            "No programmer is set up. Add your programmer's commands to <programmers> in "
            "settings.xml.");
    case PlanFault::Kind::UnknownProgrammer:
        return QStringLiteral("There is no programmer \"%1\" in settings.xml.").arg(fault.programmer);
    case PlanFault::Kind::UnusableProgrammer:
        return QStringLiteral("The programmer \"%1\" in settings.xml cannot be used: %2.")
            .arg(fault.programmer, settingsFaultText(*fault.fault));
    case PlanFault::Kind::NoDevice:
        return QStringLiteral(
                   "This EPROM mode names no device for the programmer \"%1\". Set <device> in the "
                   "mode in settings.xml.")
            .arg(fault.programmer);
    case PlanFault::Kind::BadPasses:
        return QStringLiteral("The <passes> \"%1\" of this EPROM mode is not a whole number of 1 or more.")
            .arg(fault.value);
    case PlanFault::Kind::UnevenPasses:
        return QStringLiteral("The image of this EPROM mode (%1 bytes) does not split into %2 equal passes.")
            .arg(fault.imageSize)
            .arg(fault.passes);
    case PlanFault::Kind::NoSuchPass:
    case PlanFault::Kind::ChipsSideBySide:
        break;
    }
    return QStringLiteral(
        "This EPROM mode lays its image out over several chips: burn each chip's image with "
        "the programmer's own tool.");
}

QString unusableProgrammerText(const Programmer& programmer)
{
    PlanFault fault;
    fault.kind = PlanFault::Kind::UnusableProgrammer;
    fault.programmer = programmer.name;
    fault.fault = programmer.fault;
    return burnRefusedText(fault);
}

QString stepCaption(const ProgrammerStep& step)
{
    QString caption;
    switch (step.action) {
    case ProgrammerAction::Blank:
        caption = QStringLiteral("Checking that the chip is blank");
        break;
    case ProgrammerAction::Write:
        caption = QStringLiteral("Writing the image");
        break;
    case ProgrammerAction::Verify:
        caption = QStringLiteral("The programmer verifies");
        break;
    case ProgrammerAction::Read:
        caption = QStringLiteral("Reading the chip back");
        break;
    }
    if (step.passes > 1)
        caption += QStringLiteral(", part %1 of %2").arg(step.pass).arg(step.passes);
    return caption + u':';
}

QString passQuestion(qint32 pass, qint32 passes)
{
    return QStringLiteral("Set the adapter to part %1 of %2, then press Yes to go on (No stops).")
        .arg(pass)
        .arg(passes);
}

QString runEndedText(const SequenceResult& result)
{
    const RunResult& run = result.run;
    switch (run.ending) {
    case RunResult::Ending::NotFound:
    case RunResult::Ending::NotStarted:
        return programmerNotStartedText(run);
    case RunResult::Ending::Exited:
        return QStringLiteral("The programmer failed (exit status %1).").arg(run.exitStatus);
    case RunResult::Ending::Crashed:
        return QStringLiteral("The programmer was ended by a signal.");
    case RunResult::Ending::Silent:
        return QStringLiteral("The programmer printed nothing for %1 seconds and was stopped.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(result.step.invocation.watchdog).count());
    case RunResult::Ending::Cancelled:
        break;
    }
    return QStringLiteral("Cancelled: the programmer was stopped.");
}

}  // namespace quorlix
