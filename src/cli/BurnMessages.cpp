// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/BurnMessages.h"

#include "cli/CliMessages.h"
#include "programmer/CommandLine.h"
#include "report/ProgrammerTexts.h"
#include "report/Report.h"

namespace quorlix {

namespace {

// Words one fault of a programmer's settings as a full sentence; planFaultText passes it on
// unchanged for an unusable programmer. What fault.text holds depends on the kind: the placeholder
// for the two placeholder kinds, the rejected value for BadWatchdog, and it goes unused for the
// others.
QString programmerFaultText(const QString& name, const ProgrammerFault& fault)
{
    // Built before the kind is known, but used only by the kinds that concern one command; NoName
    // and BadWatchdog leave it out.
    const QString command = u'<' + actionElementName(fault.action) + u'>';
    const QString lead = QStringLiteral("The programmer ") + quoted(name) + QStringLiteral(" of the settings ");
    switch (fault.kind) {
    // Does without the lead, which would have to quote a name that isn't there.
    case ProgrammerFault::Kind::NoName:
        return QStringLiteral("A programmer of the settings has no name attribute.");
    case ProgrammerFault::Kind::MissingCommand:
        return lead + QStringLiteral("has no ") + command + QStringLiteral(" command.");
    case ProgrammerFault::Kind::EmptyProgram:
        return lead + QStringLiteral("names no program in ") + command + u'.';
    case ProgrammerFault::Kind::UnknownPlaceholder:
        return lead + QStringLiteral("has the unknown placeholder ") + fault.text + QStringLiteral(" in ") + command
               + u'.';
    case ProgrammerFault::Kind::MissingPlaceholder:
        return lead + QStringLiteral("has no ") + fault.text + QStringLiteral(" in ") + command + u'.';
    // Leaves the switch for the return below it, so that every path through the function returns a
    // text.
    case ProgrammerFault::Kind::BadWatchdog:
        break;
    }
    return lead + QStringLiteral("has the <watchdog> ") + quoted(fault.text)
           + QStringLiteral(", not a number of seconds above 0.");
}

// The word that opens a step's line in stepStartText. Read is worded after the switch, which also
// covers a value outside the enumeration.
QString actionWord(ProgrammerAction action)
{
    switch (action) {
    case ProgrammerAction::Blank:
        return QStringLiteral("Blank check");
    case ProgrammerAction::Write:
        return QStringLiteral("Writing");
    case ProgrammerAction::Verify:
        return QStringLiteral("Verifying");
    case ProgrammerAction::Read:
        break;
    }
    return QStringLiteral("Reading");
}

}  // namespace

// Which fields of the fault are read depends on its kind, so whoever builds one must fill those
// that its case uses here.
QString planFaultText(const PlanFault& fault)
{
    switch (fault.kind) {
    case PlanFault::Kind::NoProgrammers:
        return QStringLiteral("The settings name no programmer: add one to <programmers> in settings.xml.");
    case PlanFault::Kind::UnknownProgrammer:
        return QStringLiteral("The settings name no programmer ") + quoted(fault.programmer) + u'.';
    // fault.fault is dereferenced without a test: a plan fault of this kind must carry the
    // programmer's own fault.
    case PlanFault::Kind::UnusableProgrammer:
        return programmerFaultText(fault.programmer, *fault.fault);
    case PlanFault::Kind::NoDevice:
        return QStringLiteral(
                   "EPROM mode %1 names no device for the programmer %2: give --device, or set <device> "
                   "in the mode.")
            .arg(fault.modeId)
            .arg(quoted(fault.programmer));
    case PlanFault::Kind::BadPasses:
        return QStringLiteral("EPROM mode %1 has the <passes> %2, not a whole number of 1 or more.")
            .arg(fault.modeId)
            .arg(quoted(fault.value));
    case PlanFault::Kind::UnevenPasses:
        return QStringLiteral("EPROM mode %1 burns %2 bytes in %3 passes: they do not split into equal parts.")
            .arg(fault.modeId)
            .arg(fault.imageSize)
            .arg(fault.passes);
    case PlanFault::Kind::NoSuchPass:
        return QStringLiteral("--pass %1 is not a part of EPROM mode %2, which is burned in %3 passes.")
            .arg(fault.value)
            .arg(fault.modeId)
            .arg(fault.passes);
    case PlanFault::Kind::ChipsSideBySide:
        break;
    }
    return QStringLiteral(
               "EPROM mode %1 lays its image out over several chips: compile it and burn each chip's "
               "image with the programmer's own tool.")
        .arg(fault.modeId);
}

// Burning in one pass names no part; pass 2 of 4 of a write gives "Writing part 2 of 4: " and then
// the command, quoted for a shell.
QString stepStartText(const ProgrammerStep& step)
{
    const QString part = step.passes > 1 ? QStringLiteral(" part %1 of %2").arg(step.pass).arg(step.passes) : QString();
    return actionWord(step.action) + part + QStringLiteral(": ") + shellQuoted(step.invocation.arguments);
}

// Ends in a space rather than a line break, so that what is typed stands apart from the question.
QString passQuestionText(qint32 pass, qint32 passes)
{
    return QStringLiteral("Set the adapter to part %1 of %2 and press Enter ").arg(pass).arg(passes);
}

// Exited is worded as a failure whatever the status, 0 included, so this is for results already
// known to have failed. The endings that return inside the switch never get the programmer's last
// lines added.
QString runFailureText(const SequenceResult& result)
{
    const RunResult& run = result.run;
    const QString command = shellQuoted(result.step.invocation.arguments);
    QString text;
    switch (run.ending) {
    case RunResult::Ending::NotFound:
    case RunResult::Ending::NotStarted:
        return programmerNotStartedText(run);
    case RunResult::Ending::Exited:
        // The command goes in last: a chained arg() also replaces markers inside text already
        // inserted, so a "%2" in an argument would otherwise be taken for a place to fill.
        text = QStringLiteral("The programmer failed with exit status %1: %2").arg(run.exitStatus).arg(command);
        break;
    case RunResult::Ending::Crashed:
        text = QStringLiteral("The programmer was ended by a signal: ") + command;
        break;
    case RunResult::Ending::Silent:
        // The cast drops fractions of a second: a watchdog of 1500 ms would read as 1 s.
        text = QStringLiteral("The programmer printed nothing for %1 s and was stopped: %2")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(result.step.invocation.watchdog).count())
                   .arg(command);
        break;
    case RunResult::Ending::Cancelled:
        return QStringLiteral("Interrupted: the programmer was stopped (") + command + u')';
    }
    // Without any output kept, the heading for the last lines is left out too.
    if (run.lastLines.isEmpty())
        return text;
    return text + QStringLiteral("\nIts last lines:\n") + run.lastLines.join(u'\n');
}

}  // namespace quorlix
