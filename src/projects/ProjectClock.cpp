// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/ProjectClock.h"

namespace quorlix {

// A living override takes the place of the system's local time, also in the text that
// lastCompiledNow() builds.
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
