// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/ReadFaultText.h"

#include <QStringList>

namespace quorlix {

namespace {

// "mode 3: ", "epromMode 2: " for a mode whose id was not read, "customPath 1: "; "" outside a list.
QString placeText(const SettingsFault& fault)
{
    // An empty owner means the fault lies outside a list, so the line goes straight from the file
    // name to the faulty value.
    if (fault.owner.isEmpty())
        return {};
    if (fault.modeId)
        return QStringLiteral("mode %1: ").arg(*fault.modeId);
    return QStringLiteral("%1 %2: ").arg(fault.owner).arg(fault.ownerNumber);
}

QString expectedText(SettingsFault::Expected expected)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators reports a
    // new one. Text has no wording of its own and takes the general one at the end.
    switch (expected) {
    case SettingsFault::Expected::Number16:
        return QStringLiteral("not a 16-bit number");
    case SettingsFault::Expected::Number32:
        return QStringLiteral("not a 32-bit number");
    case SettingsFault::Expected::InterleaveName:
        return QStringLiteral("not a name of an interleave");
    case SettingsFault::Expected::FillValue:
        return QStringLiteral("neither repeat nor a byte");
    case SettingsFault::Expected::BankOrder:
        return QStringLiteral("not every switch position of the mode once");
    case SettingsFault::Expected::Text:
        break;
    }
    return QStringLiteral("not valid");
}

// "<binCount> is '8x', not a 16-bit number", "attribute Tag is missing".
QString valueText(const SettingsFault& fault)
{
    // Elements stand in angle brackets, as in <binCount>, and attributes after the word, as in
    // attribute Tag.
    const QString name = fault.attribute ? QStringLiteral("attribute ") + fault.name : u'<' + fault.name + u'>';
    // No value at all means missing. A value that is present but empty is reported as '' together
    // with what was expected.
    if (!fault.value)
        return name + QStringLiteral(" is missing");
    // The three texts are put in by one arg() call, so a percent sign with a digit in the faulty
    // value is not taken for a place marker.
    return QStringLiteral("%1 is '%2', %3").arg(name, *fault.value, expectedText(fault.expected));
}

QString keptText(const QList<qint16>& kept)
{
    if (kept.isEmpty())
        return QStringLiteral("no mode was read");
    QStringList ids;
    for (const qint16 id : kept)
        ids << QString::number(id);
    // The ids keep the order of the list: 1 and 2 give "modes 1, 2 were kept", a single 3 gives
    // "mode 3 was kept".
    return (kept.size() == 1 ? QStringLiteral("mode %1 was kept") : QStringLiteral("modes %1 were kept"))
        .arg(ids.join(QStringLiteral(", ")));
}

// "FILE:LINE:COLUMN: not well-formed XML (REASON)".
QString syntaxText(const QString& file, const XmlSyntaxFault& syntax)
{
    return QStringLiteral("%1:%2:%3: not well-formed XML (%4)")
        .arg(file)
        .arg(syntax.line)
        .arg(syntax.column)
        .arg(syntax.reason);
}

// The element whose absence stopped a project reading.
QString missingProjectElement(ProjectReadStatus status)
{
    // The caller reports an unreadable epromMode value itself, so BadEPROMMode gets here only when
    // there is no value to quote. It shares the name at the end with the statuses that have no
    // element of their own.
    switch (status) {
    case ProjectReadStatus::NoDestinationBIN:
        return QStringLiteral("destinationBIN");
    case ProjectReadStatus::NoLastCompiled:
        return QStringLiteral("lastCompiled");
    case ProjectReadStatus::NoProjectTitle:
        return QStringLiteral("projectTitle");
    case ProjectReadStatus::NoProjectNotes:
        return QStringLiteral("projectNotes");
    case ProjectReadStatus::BadEPROMMode:
    case ProjectReadStatus::NotLoaded:
    case ProjectReadStatus::Read:
        break;
    }
    return QStringLiteral("epromMode");
}

}  // namespace

QString settingsFaultLine(const SettingsFault& fault)
{
    // A syntax fault takes precedence, and the place and value fields are then not looked at.
    // syntaxText() already begins with the file name, so only the other branch puts it in front.
    // What was kept follows in both cases.
    const QString what = fault.syntax ? syntaxText(fault.file, *fault.syntax)
                                      : fault.file + QStringLiteral(": ") + placeText(fault) + valueText(fault);
    return QStringLiteral("quorlix: %1; %2\n").arg(what, keptText(fault.keptModes));
}

QString projectFaultLine(const QString& projectFile, const ProjectReading& reading)
{
    // The causes are tried from the broadest to the narrowest: broken XML, then an epromMode that
    // is no number, then a missing element. The status is consulted only for the last, so the
    // reading passed in must be one that failed.
    if (reading.syntax)
        return QStringLiteral("quorlix: %1; nothing was read\n").arg(syntaxText(projectFile, *reading.syntax));
    // With a badEPROMMode of "two" this gives "<epromMode> is 'two', not a 16-bit number"; with
    // the status NoProjectTitle and no such value it gives "<projectTitle> is missing".
    const QString what = reading.badEPROMMode
                             ? QStringLiteral("<epromMode> is '%1', not a 16-bit number").arg(*reading.badEPROMMode)
                             : u'<' + missingProjectElement(reading.status) + QStringLiteral("> is missing");
    return QStringLiteral("quorlix: %1: %2\n").arg(projectFile, what);
}

}  // namespace quorlix
