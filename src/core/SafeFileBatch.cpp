// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SafeFileBatch.h"

#include "core/FileSystem.h"
#include "core/ParallelWork.h"
#include "core/SignalsHeld.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace quorlix {

namespace {

// Each writer holds its temporary file and the old file's lock open; the folders are the batch's.
constexpr qint64 kDescriptorsPerFile = 2;
constexpr qint64 kDescriptorsSpare = 64;
// Data syncs run side by side on this many threads at most: the disk takes them together (one
// journal commit for many), and a thread costs little beside a sync.
constexpr qsizetype kMaxSyncThreads = 32;

}  // namespace

SafeFileBatch::SafeFileBatch(const QStringList& paths)
{
    for (const QString& path : paths)
        m_files.push_back(std::make_unique<SafeFileWriter>(path));
}

SafeFileBatch::~SafeFileBatch()
{
    m_files.clear();
    for (const int folderFd : std::as_const(m_folderFds))
        ::close(folderFd);
}

void SafeFileBatch::setProtectedFiles(const QList<ProtectedFile>& files)
{
    for (const std::unique_ptr<SafeFileWriter>& file : m_files)
        file->setProtectedFiles(files);
}

SafeFileBatch::Failure SafeFileBatch::dropAll(qsizetype index, const QString& reason)
{
    for (const std::unique_ptr<SafeFileWriter>& file : m_files)
        file->discard();
    return {index, reason, std::nullopt};
}

Result<void, SafeFileBatch::Failure> SafeFileBatch::open()
{
    // Past the limit the opens fail and say so.
    allowOpenFiles(size() * kDescriptorsPerFile + kDescriptorsSpare);
    // One pass over each folder, before any temporary file is made there, removes the leftovers of
    // all its files.
    QHash<QByteArray, QSet<QByteArray>> namesByFolder;
    QList<std::pair<QByteArray, qsizetype>> folders;  // each folder and the first file in it
    for (qsizetype i = 0; i < size(); ++i) {
        const SafeFileWriter& writer = file(i);
        if (!namesByFolder.contains(writer.m_folder))
            folders.append({writer.m_folder, i});
        namesByFolder[writer.m_folder].insert(writer.leftoverKey());
    }
    // Each folder stays open for its writers: one descriptor for all of them.
    QHash<QByteArray, int> folderFds;
    for (const auto& [folder, first] : std::as_const(folders)) {
        const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return unexpected(dropAll(first, systemReason(errno)));
        m_folderFds.append(folderFd);
        folderFds.insert(folder, folderFd);
        if (const int error = SafeFileWriter::removeLeftoversOf(folderFd, namesByFolder[folder]); error != 0)
            return unexpected(dropAll(first, systemReason(error)));
    }
    for (qsizetype i = 0; i < size(); ++i) {
        if (const Result<void> opened = file(i).open(false, folderFds.value(file(i).m_folder)); !opened)
            return unexpected(dropAll(i, opened.error()));
    }
    return {};
}

Result<void, SafeFileBatch::Failure> SafeFileBatch::syncAll()
{
    std::vector<int> errors(m_files.size());
    runInParallel(size(), kMaxSyncThreads, [&](qsizetype i) { errors[std::size_t(i)] = file(i).syncData(); });
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (errors[i] != 0)
            return unexpected(dropAll(qsizetype(i), systemReason(errors[i])));
    }
    return {};
}

Result<void, SafeFileBatch::Failure> SafeFileBatch::commit()
{
    if (Result<void, Failure> synced = syncAll(); !synced)
        return synced;
    // From the first second name to the last check, a signal waits: it comes once the set is in place
    // or put back, and the renames are undone together or not at all. One hold for the whole batch,
    // within which the steps of each file need not ask for it again.
    const SignalsHeld held;
    for (qsizetype i = 0; i < size(); ++i) {
        if (const Result<void> staged = file(i).stage(); !staged)
            return unexpected(dropAll(i, staged.error()));
    }
    // A kill between the renames leaves the journal, by which the next run puts the set back.
    QList<const SafeFileWriter*> files;
    for (const std::unique_ptr<SafeFileWriter>& writer : m_files)
        files.append(writer.get());
    Result<std::optional<SetJournal>> written = SetJournal::writeFor(m_origin, files);
    if (!written)
        return unexpected(dropAll(0, written.error()));
    std::optional<SetJournal>& journal = *written;
    const auto putBack = [&](qsizetype index, qsizetype placed, QString reason) {
        QList<bool> restored(size(), true);
        for (qsizetype j = 0; j < placed; ++j) {
            if (const Result<void> back = file(j).restoreOld(); !back) {
                reason += u'\n' + back.error();
                restored[j] = false;
            }
        }
        // A set not put back whole keeps its journal for the next run.
        const bool whole = !restored.contains(false);
        if (journal && whole)
            journal->remove();
        Failure failure = dropAll(index, reason);
        if (!whole)
            failure.left = setStateAfterPutBack(files, restored, journal.has_value());
        return unexpected(failure);
    };
    for (qsizetype i = 0; i < size(); ++i) {
        if (const Result<void> placed = file(i).commit(); !placed)
            return putBack(i, i, placed.error());
    }
    QSet<QByteArray> synced;
    for (qsizetype i = 0; i < size(); ++i) {
        SafeFileWriter& writer = file(i);
        if (synced.contains(writer.m_folder))
            continue;
        synced.insert(writer.m_folder);
        if (const Result<void> placed = writer.syncPlaced(); !placed)
            return putBack(i, size(), placed.error());
    }
    if (journal)
        journal->remove();
    // The old files go one after the other: removals from one folder wait for its lock in turn
    // whatever the number of threads.
    std::vector<SafeFileWriter*> writers;
    for (const std::unique_ptr<SafeFileWriter>& writer : m_files)
        writers.push_back(writer.get());
    SafeFileWriter::releaseOldFiles(writers);
    return {};
}

}  // namespace quorlix
