#include "explorer/FolderSearch.h"

#include "explorer/FileListText.h"

#include <QCoreApplication>

FolderSearch::FolderSearch(std::function<bool()> isCancelled, Found found, std::chrono::milliseconds eventSlice)
    : m_isCancelled(std::move(isCancelled)), m_found(std::move(found)),
      m_sliceNanoseconds(std::chrono::nanoseconds(eventSlice).count())
{
}

void FolderSearch::letEventsRun()
{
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
    if (const std::optional<QStringList> subFolders = FileSystemService::subFolders(folder)) {
        for (const QString& subFolder : *subFolders) {
            letEventsRun();
            searchFolder(subFolder);
        }
    }
    if (const std::optional<QList<FileEntry>> files = FileSystemService::files(folder, isSearchedBINFile)) {
        for (const FileEntry& file : *files)
            m_found(file);
    }
}
