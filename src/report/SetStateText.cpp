// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/SetStateText.h"

#include <QStringList>

namespace quorlix {

// Lists what each file of a set holds after a write whose undoing did not fully succeed, in the
// order of state.files, and joins the lines with the caller's line break.
QString setStateText(const SetState& state, const QString& lineBreak)
{
    QStringList lines{QStringLiteral("Not every earlier file could be put back:")};
    for (const SetFileState& file : state.files) {
        switch (file.holds) {
        case SetFileState::Holds::New:
            lines.append(file.path
                         + (file.earlierKeptAt.isEmpty()
                                ? QStringLiteral(" is new; its earlier file could not be kept.")
                                : QStringLiteral(" is new; its earlier file is kept as ") + file.earlierKeptAt + u'.'));
            break;
        case SetFileState::Holds::Earlier:
            lines.append(file.path + QStringLiteral(" holds its earlier file."));
            break;
        case SetFileState::Holds::Nothing:
            lines.append(file.path + QStringLiteral(" was not written."));
            break;
        }
    }
    // Added only where a later write will do the restoring.
    if (state.putBackByNextWrite)
        lines.append(QStringLiteral("The next write of one of these files puts every earlier file back first."));
    return lines.join(lineBreak);
}

}  // namespace quorlix
