#pragma once

#include "core/ScopedOverride.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The clock a project save stamps its file with; a test can set it.
class ProjectClock final {
public:
    // The local date and time now, or the time the youngest ScopedTime holds.
    static QDateTime now();

    // While an instance lives, now() gives its fixed time; the youngest instance counts.
    using ScopedTime = ScopedOverride<ProjectClock, QDateTime>;
};

// A date and time in the locale's general date form: the short date, a blank, the long time. The long
// time is hours, minutes and seconds as the locale writes them, without a time zone.
QString generalDateText(const QDateTime& moment, const QLocale& locale = QLocale());

// The lastCompiled text of a project saved now.
QString lastCompiledNow();
