// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystemService.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <functional>

namespace quorlix {

// The recursive search's walk: depth first, a folder's own BIN files after everything found below
// it, letting pending events run between folders so that the window stays usable and a cancelling
// click can arrive. Symbolic links to folders are not followed; a folder or file that cannot be read
// is skipped. Each folder is read once, and its hits are handed over together, in the order the
// folder yields them, so the list takes them in one insertion.
class FolderSearch final {
public:
    using Found = std::function<void(const QList<FileEntry>&)>;

    // The longest the walk goes on without letting events run, by default.
    static constexpr std::chrono::milliseconds kDefaultEventSlice{5};

    // The walk stops entering folders once isCancelled answers true; found gets the hits of each folder
    // that has any. With an event slice
    // of 0 pending events run at every folder and before every sub-folder; with a longer one they
    // run at those places only once that much time has passed since they last ran.
    FolderSearch(std::function<bool()> isCancelled, Found found,
                 std::chrono::milliseconds eventSlice = kDefaultEventSlice);

    void searchFolder(const QString& folder);

private:
    void letEventsRun();

    const std::function<bool()> m_isCancelled;
    const Found m_found;
    const qint64 m_sliceNanoseconds;
    QElapsedTimer m_sinceEvents;
};

}  // namespace quorlix
