#include "projects/ProjectClock.h"

QDateTime ProjectClock::now()
{
    const QDateTime* fixed = ScopedTime::current();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QString lastCompiledNow()
{
    return generalDateText(ProjectClock::now());
}
