// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QList>
#include <QString>

namespace quorlix {

class SafeFileWriter;

// Where one file of a set stands after a failure that could not give every file back its earlier
// content.
struct SetFileState {
    enum class Holds {
        New,      // the new file is in place
        Earlier,  // the earlier file is in place, as before
        Nothing,  // there was no file and there is none
    };
    QString path;
    Holds holds = Holds::Earlier;
    QString earlierKeptAt;  // for a new file that replaced one: where the earlier file is kept; "" for nowhere
};

struct SetState {
    QList<SetFileState> files;
    bool putBackByNextWrite = false;  // the set's journal stays: the next write of one of them puts it back
};

// The state of staged writers of a set after a failure: restored[i] tells whether file i holds what it
// held before (every file that was not put in place does); the others hold their new file.
SetState setStateAfterPutBack(const QList<const SafeFileWriter*>& files, const QList<bool>& restored,
                              bool putBackByNextWrite);

}  // namespace quorlix
