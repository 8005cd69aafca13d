// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/ReadFaultText.h"

#include "chip/ChipMessages.h"
#include "chip/Report.h"

#include <QStringList>

namespace quorlix {

namespace {

// "mode 3: ", "epromMode 2: " for a mode whose id was not read, "customPath 1: "; "" outside a list.
QString placeText(const SettingsFault& fault)
{
    if (fault.owner.isEmpty())
        return {};
    if (fault.modeId)
        return QStringLiteral("mode %1: ").arg(*fault.modeId);
    return QStringLiteral("%1 %2: ").arg(fault.owner).arg(fault.ownerNumber);
}

QString expectedText(SettingsFault::Expected expected)
{
    switch (expected) {
    case SettingsFault::Expected::Number16:
        return QStringLiteral("not a 16-bit number");
    case SettingsFault::Expected::Number32:
        return QStringLiteral("not a 32-bit number");
    case SettingsFault::Expected::InterleaveName:
        return QStringLiteral("not a name of an interleave");
    case SettingsFault::Expected::Text:
        break;
    }
    return QStringLiteral("not valid");
}

// "<binCount> is '8x', not a 16-bit number", "attribute Tag is missing".
QString valueText(const SettingsFault& fault)
{
    const QString name = fault.attribute ? QStringLiteral("attribute ") + fault.name : u'<' + fault.name + u'>';
    if (!fault.value)
        return name + QStringLiteral(" is missing");
    return QStringLiteral("%1 is '%2', %3").arg(name, *fault.value, expectedText(fault.expected));
}

QString keptText(const QList<qint16>& kept)
{
    if (kept.isEmpty())
        return QStringLiteral("no mode was read");
    QStringList ids;
    for (const qint16 id : kept)
        ids << QString::number(id);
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

// What is wrong with a rom: "has no crc attribute.", "has a crc that is not eight hex digits: 'x'.".
QString badRomText(const DatFault& fault)
{
    if (!fault.game)
        return QStringLiteral("belongs to a game without a name attribute.");
    if (!fault.value)
        return QStringLiteral("has no %1 attribute.").arg(fault.attribute);
    QString form;
    switch (fault.expected) {
    case DatFault::Expected::DecimalDigits:
        form = QStringLiteral("a byte count in decimal digits");
        break;
    case DatFault::Expected::Hex8:
        form = QStringLiteral("eight hex digits");
        break;
    case DatFault::Expected::Hex40:
        form = QStringLiteral("forty hex digits");
        break;
    case DatFault::Expected::Text:
        return QStringLiteral("has an empty name attribute.");
    }
    return QStringLiteral("has a %1 that is not %2: %3.").arg(fault.attribute, form, quoted(*fault.value));
}

}  // namespace

QString datFaultMessage(const DatFault& fault)
{
    const QString theDat = QStringLiteral("The DAT file ") + quoted(fault.file);
    const QString where = QStringLiteral(" at line %1, column %2: ").arg(fault.syntax.line).arg(fault.syntax.column);
    switch (fault.kind) {
    case DatFault::Kind::Unreadable:
        break;
    case DatFault::Kind::NotWellFormed:
        return theDat + QStringLiteral(" is not well-formed XML") + where + terminalText(fault.syntax.reason);
    case DatFault::Kind::UndeclaredEntity:
        return theDat + QStringLiteral(" is not read") + where + QStringLiteral("it uses the entity &") + fault.entity
               + QStringLiteral("; without declaring it (an external DTD is never read).");
    case DatFault::Kind::NotADat:
        return theDat + QStringLiteral(" is no Logiqx XML DAT: it has no datafile element.");
    case DatFault::Kind::BadRom:
        return theDat + QStringLiteral(", line %1: rom ").arg(fault.line) + quoted(fault.rom)
               + QStringLiteral(" of game ") + quoted(fault.game.value_or(QString())) + u' ' + badRomText(fault);
    }
    return cannotReadText(QStringLiteral("the DAT file "), fault.file, fault.reason);
}

QString settingsFaultLine(const SettingsFault& fault)
{
    const QString what = fault.syntax ? syntaxText(fault.file, *fault.syntax)
                                      : fault.file + QStringLiteral(": ") + placeText(fault) + valueText(fault);
    return QStringLiteral("quorlix: %1; %2\n").arg(what, keptText(fault.keptModes));
}

QString projectFaultLine(const QString& projectFile, const ProjectReading& reading)
{
    if (reading.syntax)
        return QStringLiteral("quorlix: %1; nothing was read\n").arg(syntaxText(projectFile, *reading.syntax));
    const QString what = reading.badEPROMMode
                             ? QStringLiteral("<epromMode> is '%1', not a 16-bit number").arg(*reading.badEPROMMode)
                             : u'<' + missingProjectElement(reading.status) + QStringLiteral("> is missing");
    return QStringLiteral("quorlix: %1: %2\n").arg(projectFile, what);
}

}  // namespace quorlix
