// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SetState.h"

#include "core/SafeFileWriter.h"

namespace quorlix {

// Describes every staged file of a set, in the order of files, after an attempt to put the set
// back, and passes the journal flag through unchanged.
SetState setStateAfterPutBack(const QList<const SafeFileWriter*>& files, const QList<bool>& restored,
                              bool putBackByNextWrite)
{
    SetState state;
    state.putBackByNextWrite = putBackByNextWrite;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const SafeFileWriter& file = *files[i];
        SetFileState placed{file.path(), SetFileState::Holds::New, {}};
        // A file beyond the end of restored counts as restored. Only one that still holds its new
        // content gets earlierKeptAt.
        if (restored.value(i, true))
            placed.holds = file.hadEarlierFile() ? SetFileState::Holds::Earlier : SetFileState::Holds::Nothing;
        else
            placed.earlierKeptAt = file.keptEarlierFile();
        state.files.append(placed);
    }
    return state;
}

}  // namespace quorlix
