// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"

#include "report/Report.h"

namespace quorlix {

// Builds the message texts of the command line as strings and prints nothing; the caller decides
// where they go. Texts that list details put a newline and blanks before each further line, so
// they can be appended to a first line without a separator. settingsFaultDetails is the largest:
// it takes xmlSyntaxDetails for XML that does not parse, else the place from faultPlace and the
// wanted kind from wantedText.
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

// The id is a number by now: text that toInt16 turns away gets badModeText from readOptions
// instead.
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
    // The blank belongs to this part, so the sentence closes up without a double blank when no
    // project is involved.
    const QString whose = ofProject ? QStringLiteral(" of the project") : QString();
    QString text = missing.size() == 1
                       ? QStringLiteral("1 BIN file") + whose + QStringLiteral(" is missing:")
                       : QStringLiteral("%1 BIN files").arg(missing.size()) + whose + QStringLiteral(" are missing:");
    // A slot without a file name still gets its line, so the lines match the count in the heading:
    // two slots give "2 BIN files" and two lines.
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
    case SettingsFault::Expected::FillValue:
        return QStringLiteral("repeat or a byte (0 to 255, 0x00 to 0xFF)");
    case SettingsFault::Expected::BankOrder:
        return QStringLiteral("every switch position of the mode once, from 0, separated by \",\"");
    case SettingsFault::Expected::Text:
        break;
    }
    // Reached for Text. The switch has no default, so a compiler can warn when an enumerator is
    // added without a wording.
    return QStringLiteral("a text");
}

// "mode 3, <binCount>", "customPath 2, attribute Path", "<startupMode>".
QString faultPlace(const SettingsFault& fault)
{
    // A mode id wins over an owner, and with neither the place is the name alone. The id is tested
    // for presence, not for its value, so mode 0 is named too.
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
    // The reason is filled in last: each arg() works on the result of the one before, so a "%1"
    // inside the reason stays as it is.
    return QStringLiteral("\n  where: line %1, column %2\n  fault: %3")
        .arg(syntax.line)
        .arg(syntax.column)
        .arg(syntax.reason);
}

QString settingsFaultDetails(const SettingsFault& fault)
{
    QString text;
    // A syntax fault has a position and a reason but no setting to name, so it replaces both the
    // place and the value line.
    if (fault.syntax) {
        text = xmlSyntaxDetails(*fault.syntax);
    } else {
        // An absent value and an empty one differ: the first reads "none, it is missing", the
        // second is quoted with what was wanted.
        text = QStringLiteral("\n  where: ") + terminalText(faultPlace(fault)) + QStringLiteral("\n  value: ")
               + (fault.value ? quoted(*fault.value) + QStringLiteral(", wanted: ") + wantedText(fault.expected)
                              : QStringLiteral("none, it is missing"));
    }
    QStringList kept;
    for (const qint16 id : fault.keptModes)
        kept << QString::number(id);
    // Two blanks after "kept:" line its text up with that of "where:" and "value:".
    text += QStringLiteral("\n  kept:  ");
    if (kept.isEmpty())
        return text + QStringLiteral("no mode");
    return text + (kept.size() == 1 ? QStringLiteral("mode ") : QStringLiteral("modes "))
           + kept.join(QStringLiteral(", "));
}

}  // namespace quorlix
