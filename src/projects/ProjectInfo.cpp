// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/ProjectInfo.h"

namespace quorlix {

QString projectTitleCaption(const ProjectInfo& project)
{
    // A line feed is the label's line break on this platform; a carriage return would show as a glyph.
    return QStringLiteral("Project: ") + project.title + QStringLiteral("\nCompiled: ") + project.lastCompiled;
}

}  // namespace quorlix
