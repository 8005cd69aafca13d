// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/ProgrammerSettings.h"

#include "core/NumberText.h"
#include "core/XmlText.h"

#include <QProcess>
#include <QRegularExpression>

#include <pugixml.hpp>

namespace quorlix {

namespace {

// Reads the programmers and the chip modes from the settings document into plain values and
// answers lookups on them. A programmer is read up to its first fault, which is stored with it, so
// a faulty entry stays in the list. Its commands are split into arguments and checked against the
// placeholders their action allows, which stay unfilled here. A mode element has no such stop:
// values that cannot be read fall back to defaults. The order of this array decides which
// command's fault is found first.
constexpr ProgrammerAction kActions[] = {ProgrammerAction::Write, ProgrammerAction::Read, ProgrammerAction::Verify,
                                         ProgrammerAction::Blank};

// The placeholders a command of the action can fill.
QStringList placeholdersOf(ProgrammerAction action)
{
    switch (action) {
    case ProgrammerAction::Write:
    case ProgrammerAction::Verify:
        return {kImagePlaceholder, kDevicePlaceholder, kSizePlaceholder};
    case ProgrammerAction::Read:
        return {kDumpPlaceholder, kDevicePlaceholder, kSizePlaceholder};
    case ProgrammerAction::Blank:
        break;
    }
    return {kDevicePlaceholder, kSizePlaceholder};
}

// The placeholder a command of the action cannot do without, if any.
std::optional<QString> requiredPlaceholderOf(ProgrammerAction action)
{
    switch (action) {
    case ProgrammerAction::Write:
        return kImagePlaceholder;
    case ProgrammerAction::Read:
        return kDumpPlaceholder;
    case ProgrammerAction::Verify:
    case ProgrammerAction::Blank:
        break;
    }
    return std::nullopt;
}

// Why the command's arguments do not fit its action, if they do not.
std::optional<ProgrammerFault> commandFault(ProgrammerAction action, const QStringList& arguments)
{
    // The list has to be tested before first() is called on it; a blank command line splits into
    // no arguments.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return ProgrammerFault{ProgrammerFault::Kind::EmptyProgram, action, {}};
    // Matches the innermost braces only: "-w{image}" yields "{image}", "{}" counts as an unknown
    // placeholder, and a lone "{" is ordinary text.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^{}]*\\}"));
    const QStringList allowed = placeholdersOf(action);
    bool hasRequired = false;
    const std::optional<QString> required = requiredPlaceholderOf(action);
    for (const QString& argument : arguments) {
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(argument)) {
            // An unknown placeholder is reported ahead of a missing one: a write with "{dump}" and
            // no "{image}" ends here.
            if (!allowed.contains(match.captured()))
                return ProgrammerFault{ProgrammerFault::Kind::UnknownPlaceholder, action, match.captured()};
            // The required placeholder may stand in any argument. For an action that requires
            // none, this comparison is false and the result is not used.
            hasRequired = hasRequired || match.captured() == required;
        }
    }
    if (required && !hasRequired)
        return ProgrammerFault{ProgrammerFault::Kind::MissingPlaceholder, action, *required};
    return std::nullopt;
}

Programmer readProgrammer(const pugi::xpath_node& element)
{
    Programmer programmer;
    const std::optional<QString> name = xmlTextAt(element, "@name");
    programmer.name = name.value_or(QString()).trimmed();
    if (programmer.name.isEmpty()) {
        // The action carries no meaning for this kind of fault, nor for BadWatchdog below.
        programmer.fault = ProgrammerFault{ProgrammerFault::Kind::NoName, ProgrammerAction::Write, {}};
        return programmer;
    }
    for (const ProgrammerAction action : kActions) {
        // The temporary byte array lives until the end of this statement, so the pointer holds for
        // the call.
        const std::optional<QString> line = xmlTextAt(element, actionElementName(action).toLatin1().constData());
        const bool optional = action == ProgrammerAction::Verify || action == ProgrammerAction::Blank;
        // The command's list stays empty, which is how an absent optional command is told. One
        // that is present is checked as strictly as a required one.
        if (!line && optional)
            continue;
        if (!line) {
            programmer.fault = ProgrammerFault{ProgrammerFault::Kind::MissingCommand, action, {}};
            return programmer;
        }
        const QStringList arguments = splitProgrammerCommand(*line);
        // Stored before the check, so a faulty command can still be looked at; the actions after
        // it are left unread.
        programmer.setCommand(action, arguments);
        if (const std::optional<ProgrammerFault> fault = commandFault(action, arguments)) {
            programmer.fault = fault;
            return programmer;
        }
    }
    // Reached only when every command passed, so a command's fault hides a bad watchdog.
    if (const std::optional<QString> watchdog = xmlTextAt(element, "watchdog")) {
        const std::optional<qint32> seconds = numberToInt32(*watchdog);
        // The number is already rounded, halves to even: "0.5" becomes 0 and is refused, "0.6"
        // becomes 1 and is taken. A refused value leaves the default in place.
        if (!seconds || *seconds < 1)
            programmer.fault = ProgrammerFault{ProgrammerFault::Kind::BadWatchdog, ProgrammerAction::Write, *watchdog};
        else
            programmer.watchdog = std::chrono::seconds(*seconds);
    }
    return programmer;
}

ModeChip readModeChip(const pugi::xpath_node& element)
{
    ModeChip chip;
    // A missing or unreadable id, or one too large for 16 bits such as "40000", becomes 0 and then
    // looks the same as a mode with id 0.
    chip.modeId = numberToInt16(xmlTextAt(element, "@id").value_or(QString())).value_or(0);
    chip.device = xmlTextAt(element, "device").value_or(QString()).trimmed();
    if (const std::optional<QString> passes = xmlTextAt(element, "passes")) {
        const std::optional<qint32> count = numberToInt32(*passes);
        // "2.5" is rounded to 2 and accepted. "0" is kept in badPasses while passes stays 1, so a
        // reader has to check badPasses to notice it.
        if (count && *count >= 1)
            chip.passes = *count;
        else
            chip.badPasses = *passes;
    }
    return chip;
}

}  // namespace

QString actionElementName(ProgrammerAction action)
{
    switch (action) {
    case ProgrammerAction::Blank:
        return QStringLiteral("blank");
    case ProgrammerAction::Write:
        return QStringLiteral("write");
    case ProgrammerAction::Verify:
        return QStringLiteral("verify");
    case ProgrammerAction::Read:
        break;
    }
    return QStringLiteral("read");
}

// The conditional yields the member itself, not a copy, so the assignment changes this object. Its
// mapping must agree with that of command().
void Programmer::setCommand(ProgrammerAction action, const QStringList& arguments)
{
    (action == ProgrammerAction::Blank    ? blank
     : action == ProgrammerAction::Write  ? write
     : action == ProgrammerAction::Verify ? verify
                                          : read) = arguments;
}

// The reference points into this programmer and must not outlive it.
const QStringList& Programmer::command(ProgrammerAction action) const
{
    switch (action) {
    case ProgrammerAction::Blank:
        return blank;
    case ProgrammerAction::Write:
        return write;
    case ProgrammerAction::Verify:
        return verify;
    case ProgrammerAction::Read:
        break;
    }
    return read;
}

// Names compare exactly, case included, and the first of several equal ones wins. The result may
// carry a fault, which the caller has to check, and it points into the list, so changing the list
// can invalidate it.
const Programmer* ProgrammerSettings::find(const QString& name) const
{
    for (const Programmer& programmer : programmers) {
        if (name.isEmpty() || programmer.name == name)
            return &programmer;
    }
    return nullptr;
}

// Returns a copy, so a mode without an entry needs no special handling by the caller.
ModeChip ProgrammerSettings::chipOf(qint16 modeId) const
{
    for (const ModeChip& chip : chips) {
        if (chip.modeId == modeId)
            return chip;
    }
    ModeChip none;
    none.modeId = modeId;
    return none;
}

QStringList splitProgrammerCommand(const QString& line)
{
    return QProcess::splitCommand(line.trimmed());
}

// A document without these elements gives empty lists, not an error.
ProgrammerSettings readProgrammerSettings(const pugi::xml_document& document)
{
    ProgrammerSettings settings;
    for (const pugi::xpath_node& element : document.select_nodes("Quorlix/settings/programmers/programmer"))
        settings.programmers.append(readProgrammer(element));
    for (const pugi::xpath_node& element : document.select_nodes("Quorlix/settings/epromModes/epromMode"))
        settings.chips.append(readModeChip(element));
    return settings;
}

}  // namespace quorlix
