// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/FileListText.h"

#include "core/LocaleText.h"

namespace quorlix {

bool isListedBINFile(const QString& name)
{
    return name.endsWith(QLatin1String(".BIN"), Qt::CaseInsensitive);
}

bool isSearchedBINFile(const QString& name)
{
    return name.endsWith(QLatin1String(".bin"));
}

QString sizeText(qint64 bytes, const QLocale& locale)
{
    // Hundredths of a kibibyte, rounded half to even in whole numbers, so no binary fraction can tip
    // a half either way.
    const qint64 scaled = bytes * 100;
    qint64 hundredths = scaled / 1024;
    const qint64 rest = scaled % 1024;
    if (2 * rest > 1024 || (2 * rest == 1024 && hundredths % 2 != 0))
        ++hundredths;

    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += locale.decimalPoint();
        text += QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return text + u'k';
}

QString dateTimeText(const QDateTime& time, const QLocale& locale)
{
    // Shown to the second, so a time counts as midnight when its hours, minutes and seconds are 0.
    const QDateTime local = time.toLocalTime();
    const QTime clock = local.time();
    const QString date = locale.toString(local.date(), QLocale::ShortFormat);
    if (clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0)
        return date;
    return date + u' ' + locale.toString(clock, longTimeFormatWithoutZone(locale));
}

QString fileInformationText(const QString& name, const QString& bytes, const QString& created, const QString& modified)
{
    const QString lineBreak = QStringLiteral("\r\n");
    return QStringLiteral("Name: ") + name + lineBreak + QStringLiteral("Size: ") + bytes + QStringLiteral(" bytes")
           + lineBreak + QStringLiteral("Created: ") + created + lineBreak + QStringLiteral("Modified: ") + modified;
}

}  // namespace quorlix
