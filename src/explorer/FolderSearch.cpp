#include "explorer/FolderSearch.h"

#include "explorer/FileListText.h"

#include <QCoreApplication>

FolderSearch::FolderSearch(const bool& cancel, Found found, std::chrono::milliseconds eventSlice)
    : mbln_CancelSearch(cancel), m_found(std::move(found)),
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

void FolderSearch::SearchFolder(const QString& folder)
{
    letEventsRun();
    if (mbln_CancelSearch)
        return;
    if (const std::optional<QStringList> subFolders = FileSystemService::subFolders(folder)) {
        for (const QString& subFolder : *subFolders) {
            letEventsRun();
            SearchFolder(subFolder);
        }
    }
    if (const std::optional<QList<FileEntry>> files = FileSystemService::files(folder, isSearchedBINFile)) {
        for (const FileEntry& file : *files)
            m_found(file);
    }
}
