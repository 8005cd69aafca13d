#include "projects/ProjectClock.h"


QDateTime ProjectClock::now()
{
    const QDateTime* fixed = ScopedTime::current();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

namespace {

// A time format without its time-zone field ("t") and the blanks that lead up to it; quoted text stays.
QString withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            continue;
        }
        result.append(c);
    }
    return result.trimmed();
}

}  // namespace

QString generalDateText(const QDateTime& moment, const QLocale& locale)
{
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' '
        + locale.toString(moment.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString lastCompiledNow()
{
    return generalDateText(ProjectClock::now());
}
