// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/LocaleText.h"
#include "core/ScopedOverride.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorlix {

// The clock a project save stamps its file with; a test can set it.
class ProjectClock final {
public:
    // The local date and time now, or the time the youngest ScopedTime holds.
    static QDateTime now();

    // While an instance lives, now() gives its fixed time; the youngest instance counts.
    using ScopedTime = ScopedOverride<ProjectClock, QDateTime>;
};

// The lastCompiled text of a project saved now.
QString lastCompiledNow();

}  // namespace quorlix
