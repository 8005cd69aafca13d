/*
 * Takes the time from the override in force, else the system clock, and formats it.
 */
#include "projects/ProjectClock.h"

namespace quorlix {

QDateTime ProjectClock::now()
{
    const QDateTime* fixed = ScopedTime::current();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QString lastCompiledNow()
{
    return generalDateText(ProjectClock::now());
}

}  // namespace quorlix
