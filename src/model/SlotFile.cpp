// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/SlotFile.h"

#include "core/SignalsHeld.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <utility>

namespace quorlix {

namespace {

constexpr qsizetype kFilesPerThread = 32;
constexpr qsizetype kMaxThreads = 4;
constexpr qint64 kSpareFiles = 256;

}  // namespace

SlotFile::SlotFile(const QString& path)
{
    Result<int> opened = openRegularFile(path);
    if (opened)
        m_fd = *opened;
    else
        m_failure = opened.error();
}

SlotFile::~SlotFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 SlotFile::size() const
{
    struct stat details;
    return m_fd >= 0 && ::fstat(m_fd, &details) == 0 ? qint64(details.st_size) : -1;
}

std::shared_ptr<SlotFile> SlotCheck::takeFile(const QString& path)
{
    // The path must still lead to the file checked: one removed or replaced since is opened (or
    // found missing) anew, as the user now has it.
    std::shared_ptr<SlotFile> kept = std::exchange(file, nullptr);
    if (kept && identity && fileIdentityOf(path) == identity)
        return kept;
    return std::make_shared<SlotFile>(path);
}

std::vector<SlotCheck> checkSlotFiles(const QStringList& paths)
{
    std::vector<SlotCheck> found(std::size_t(paths.size()));
    // Half the descriptors for the slot files kept open, the rest for everything else.
    const qsizetype kept = qsizetype(allowOpenFiles(2 * paths.size() + kSpareFiles) - kSpareFiles) / 2;
    // Each thread takes the next file that none has taken: a helper that starts late does less, and
    // the caller does not wait for its share.
    std::atomic<qsizetype> next{0};
    const auto check = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++) {
            auto file = std::make_shared<SlotFile>(paths[i]);
            SlotCheck& result = found[std::size_t(i)];
            if (!file->isOpen()) {
                result.failure = file->failure();
                continue;
            }
            struct stat details;
            if (::fstat(file->handle(), &details) != 0)
                continue;
            result = {true, qint64(details.st_size), FileIdentity{quint64(details.st_dev), quint64(details.st_ino)},
                      QString(), i < kept ? std::move(file) : nullptr};
        }
    };
    // A thread pays for itself from some tens of files on.
    const qsizetype threads = std::clamp<qsizetype>(paths.size() / kFilesPerThread, 1, kMaxThreads);
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.push_back(startWorkerThread(check));
    check();
    for (std::thread& helper : helpers)
        helper.join();
    return found;
}

Result<std::vector<SlotCheck>, SlotFailure> checkSlots(const QList<CompileSlot>& slotFiles, qint32 binFileSize,
                                                       std::optional<quint8> padByte)
{
    QStringList paths;
    for (const CompileSlot& slot : slotFiles)
        paths.append(slot.path);
    // All files are asked at once; the first slot in order that fails gives the failure.
    std::vector<SlotCheck> checked = checkSlotFiles(paths);
    for (qsizetype i = 0; i < slotFiles.size(); ++i) {
        const SlotCheck& file = checked[std::size_t(i)];
        if (!file.opened) {
            SlotFailure failure{SlotFailure::Kind::Missing, slotFiles[i], binFileSize, file.failure};
            // The later slots with no file at their paths too, so that all can be told at once.
            failure.missingSlots.append(slotFiles[i]);
            for (qsizetype later = i + 1; later < slotFiles.size(); ++later) {
                const SlotCheck& laterFile = checked[std::size_t(later)];
                if (!laterFile.opened && laterFile.failure.isEmpty())
                    failure.missingSlots.append(slotFiles[later]);
            }
            return unexpected(failure);
        }
        const bool padded = padByte && file.size < binFileSize;
        if (file.size != binFileSize && !padded)
            return unexpected(SlotFailure{SlotFailure::Kind::WrongSize, slotFiles[i], binFileSize, {}, file.size});
    }
    return checked;
}

Result<qint64> SlotFile::read(char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const Result<qint64> part = readSome(m_fd, data + done, size - done);
        if (!part)
            return part;
        if (*part == 0)
            break;
        done += *part;
    }
    return done;
}

}  // namespace quorlix
