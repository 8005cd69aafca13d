// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/FolderSearch.h"

#include "explorer/FileListText.h"

#include <QCoreApplication>

namespace quorlix {

FolderSearch::FolderSearch(std::function<bool()> isCancelled, Found found, std::chrono::milliseconds eventSlice)
    : m_isCancelled(std::move(isCancelled)),
      m_found(std::move(found)),
      m_sliceNanoseconds(std::chrono::nanoseconds(eventSlice).count())
{
}

void FolderSearch::letEventsRun()
{
    // The clock is invalid at first, so the first call runs events; a slice of 0 never returns
    // here.
    if (m_sinceEvents.isValid() && m_sinceEvents.nsecsElapsed() < m_sliceNanoseconds)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

void FolderSearch::searchFolder(const QString& folder)
{
    letEventsRun();
    if (m_isCancelled())
        return;
    const std::optional<FileSystemService::FolderContents> contents =
        FileSystemService::contents(folder, isSearchedBINFile);
    if (!contents)
        return;
    for (const QString& subFolder : contents->subFolders) {
        letEventsRun();
        searchFolder(subFolder);
    }
    // Reached after a cancellation too: folders already read still hand over their hits while the
    // recursion unwinds.
    if (!contents->files.isEmpty())
        m_found(contents->files);
}

}  // namespace quorlix
