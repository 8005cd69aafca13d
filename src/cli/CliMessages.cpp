// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"

#include "chip/Report.h"

namespace quorlix {

QString errorText(const QString& message)
{
    return kProgramName + QStringLiteral(": ") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString usageText(const QString& synopsis)
{
    return QStringLiteral("usage: ") + kProgramName + u' ' + synopsis;
}

QString badModeText(const QString& value)
{
    return QStringLiteral("--mode needs the id of an EPROM mode, a whole number, not ") + quoted(value);
}

QString noSuchModeText(qint16 id)
{
    return QStringLiteral("There is no EPROM mode %1 in the settings.").arg(id);
}

QString modeWithoutImageText(const EPROMMode& mode)
{
    return QStringLiteral(
               "EPROM mode %1 cannot hold an image: its binCount is %2 and its binFileSize %3; both must "
               "be 1 or more.")
        .arg(mode.id)
        .arg(mode.binCount)
        .arg(mode.binFileSize);
}

QString missingFilesText(const QList<CompileSlot>& missing, bool ofProject, const QStringList& beside)
{
    const QString whose = ofProject ? QStringLiteral(" of the project") : QString();
    QString text = missing.size() == 1
                       ? QStringLiteral("1 BIN file") + whose + QStringLiteral(" is missing:")
                       : QStringLiteral("%1 BIN files").arg(missing.size()) + whose + QStringLiteral(" are missing:");
    for (const CompileSlot& slot : missing)
        text += QStringLiteral("\n  slot ") + terminalText(slot.switchPosition) + QStringLiteral(": ")
                + (slot.binFile.isEmpty() ? QStringLiteral("no file named") : terminalText(slot.binFile));
    if (!beside.isEmpty())
        text += QStringLiteral("\nFiles of these names stand beside the project:");
    for (const QString& path : beside)
        text += QStringLiteral("\n  ") + terminalText(path);
    return text;
}

namespace {

QString wantedText(SettingsFault::Expected expected)
{
    switch (expected) {
    case SettingsFault::Expected::Number16:
        return QStringLiteral("a 16-bit number");
    case SettingsFault::Expected::Number32:
        return QStringLiteral("a 32-bit number");
    case SettingsFault::Expected::InterleaveName:
        return QStringLiteral("the name of an interleave");
    case SettingsFault::Expected::Text:
        break;
    }
    return QStringLiteral("a text");
}

// "mode 3, <binCount>", "customPath 2, attribute Path", "<startupMode>".
QString faultPlace(const SettingsFault& fault)
{
    QString place;
    if (fault.modeId)
        place = QStringLiteral("mode %1, ").arg(*fault.modeId);
    else if (!fault.owner.isEmpty())
        place = QStringLiteral("%1 %2, ").arg(fault.owner).arg(fault.ownerNumber);
    return place + (fault.attribute ? QStringLiteral("attribute ") + fault.name : u'<' + fault.name + u'>');
}

}  // namespace

QString xmlSyntaxDetails(const XmlSyntaxFault& syntax)
{
    return QStringLiteral("\n  where: line %1, column %2\n  fault: %3")
        .arg(syntax.line)
        .arg(syntax.column)
        .arg(terminalText(syntax.reason));
}

QString settingsFaultDetails(const SettingsFault& fault)
{
    QString text;
    if (fault.syntax) {
        text = xmlSyntaxDetails(*fault.syntax);
    } else {
        text = QStringLiteral("\n  where: ") + terminalText(faultPlace(fault)) + QStringLiteral("\n  value: ")
               + (fault.value ? quoted(*fault.value) + QStringLiteral(", wanted: ") + wantedText(fault.expected)
                              : QStringLiteral("none, it is missing"));
    }
    QStringList kept;
    for (const qint16 id : fault.keptModes)
        kept << QString::number(id);
    text += QStringLiteral("\n  kept:  ");
    if (kept.isEmpty())
        return text + QStringLiteral("no mode");
    return text + (kept.size() == 1 ? QStringLiteral("mode ") : QStringLiteral("modes "))
           + kept.join(QStringLiteral(", "));
}

namespace {

QString datWantedText(DatFault::Expected expected)
{
    switch (expected) {
    case DatFault::Expected::DecimalDigits:
        return QStringLiteral("a byte count in decimal digits");
    case DatFault::Expected::Hex8:
        return QStringLiteral("eight hex digits");
    case DatFault::Expected::Hex40:
        return QStringLiteral("forty hex digits");
    case DatFault::Expected::Text:
        break;
    }
    return QStringLiteral("a name");
}

// "\n  where: line 7, game 'g', rom 'r'" and "\n  value: ..." of a rom that cannot be used.
QString badRomDetails(const DatFault& fault)
{
    const QString where = QStringLiteral("\n  where: line %1, game ").arg(fault.line)
                          + (fault.game ? quoted(*fault.game) : QStringLiteral("without a name"))
                          + QStringLiteral(", rom ") + quoted(fault.rom);
    if (!fault.game)
        return where + QStringLiteral("\n  value: none, the game has no name attribute");
    if (!fault.value)
        return where + QStringLiteral("\n  value: none, there is no ") + fault.attribute + QStringLiteral(" attribute");
    return where + QStringLiteral("\n  value: ") + fault.attribute + u' ' + quoted(*fault.value)
           + QStringLiteral(", wanted: ") + datWantedText(fault.expected);
}

}  // namespace

QString datFaultText(const DatFault& fault)
{
    const QString theDat = QStringLiteral("The DAT file ") + quoted(fault.file);
    switch (fault.kind) {
    case DatFault::Kind::Unreadable:
        break;
    case DatFault::Kind::NotWellFormed:
        return theDat + QStringLiteral(" is not well-formed XML.") + xmlSyntaxDetails(fault.syntax);
    case DatFault::Kind::UndeclaredEntity:
        return theDat + QStringLiteral(" uses an entity that it does not declare.")
               + xmlSyntaxDetails(
                   {fault.syntax.line, fault.syntax.column,
                    u'&' + fault.entity + QStringLiteral("; is declared nowhere (an external DTD is never read)")});
    case DatFault::Kind::NotADat:
        return theDat + QStringLiteral(" is no Logiqx XML DAT.\n  root: not a datafile element");
    case DatFault::Kind::BadRom:
        return theDat + QStringLiteral(" has a rom that cannot be used.") + badRomDetails(fault);
    }
    return cannotReadText(QStringLiteral("the DAT file "), fault.file, fault.reason);
}

}  // namespace quorlix
