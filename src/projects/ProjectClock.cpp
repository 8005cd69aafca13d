#include "projects/ProjectClock.h"

ProjectClock::ScopedTime* ProjectClock::s_fixed = nullptr;

ProjectClock::ScopedTime::ScopedTime(QDateTime fixed) : m_fixed(std::move(fixed)), m_previous(ProjectClock::s_fixed)
{
    ProjectClock::s_fixed = this;
}

ProjectClock::ScopedTime::~ScopedTime()
{
    ProjectClock::s_fixed = m_previous;
}

QDateTime ProjectClock::now()
{
    return s_fixed ? s_fixed->m_fixed : QDateTime::currentDateTime();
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
