// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/SettingsFaultText.h"

#include <QStringList>

namespace quorlix {

namespace {

// "mode 3: ", "epromMode 2: " for a mode whose id was not read, "customPath 1: "; "" outside a list.
QString placeText(const SettingsFault& fault)
{
    if (fault.owner.isEmpty())
        return {};
    // The id wins over the position: a second list entry with the id 3 is called "mode 3", not by
    // its number 2.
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
    // Text names no particular form, so it leaves the switch for the general wording below.
    case SettingsFault::Expected::Text:
        break;
    }
    return QStringLiteral("not valid");
}

// "<binCount> is '8x', not a 16-bit number", "attribute Tag is missing".
QString valueText(const SettingsFault& fault)
{
    const QString name = fault.attribute ? QStringLiteral("attribute ") + fault.name : u'<' + fault.name + u'>';
    // An absent value and an empty one differ: the first is missing, the second is quoted as ''.
    if (!fault.value)
        return name + QStringLiteral(" is missing");
    // One arg() call fills all three markers, so marker-like characters in a value from the file
    // stay as they are.
    return QStringLiteral("%1 is '%2', %3").arg(name, *fault.value, expectedText(fault.expected));
}

QString keptText(const QList<qint16>& kept)
{
    // Handled first, because the choice below knows only one id or several.
    if (kept.isEmpty())
        return QStringLiteral("no mode was read");
    QStringList ids;
    for (const qint16 id : kept)
        ids << QString::number(id);
    return (kept.size() == 1 ? QStringLiteral("mode %1 was kept") : QStringLiteral("modes %1 were kept"))
        .arg(ids.join(QStringLiteral(", ")));
}

}  // namespace

QString settingsFaultLine(const SettingsFault& fault)
{
    QString where = fault.file;
    QString what;
    if (fault.syntax) {
        where += QStringLiteral(":%1:%2").arg(fault.syntax->line).arg(fault.syntax->column);
        what = QStringLiteral("not well-formed XML (%1)").arg(fault.syntax->reason);
    } else {
        // Either part stands on its own: outside a list placeText() is empty and the text begins
        // with the element or attribute.
        what = placeText(fault) + valueText(fault);
    }
    // The kept modes end the line for both kinds of fault, so the reader also learns what is still
    // usable.
    return QStringLiteral("quorlix: %1: %2; %3\n").arg(where, what, keptText(fault.keptModes));
}

}  // namespace quorlix
