// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/SlotFile.h"

#include "core/ParallelWork.h"
#include "model/RepeatedRead.h"

#include <sys/stat.h>

#include <algorithm>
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
    // Half the descriptors the process may open for the slot files kept open, the rest for
    // everything else. The limit is not raised: with more files kept open a compile was measured to
    // gain nothing, with room for them made at once it does.
    const qsizetype kept =
        qsizetype(qMax<qint64>(roomForOpenFiles(2 * paths.size() + kSpareFiles) - kSpareFiles, 0)) / 2;
    const auto check = [&](qsizetype i) {
        auto file = std::make_shared<SlotFile>(paths[i]);
        SlotCheck& result = found[std::size_t(i)];
        if (!file->isOpen()) {
            result.failure = file->failure();
            return;
        }
        struct stat details;
        if (::fstat(file->handle(), &details) != 0)
            return;
        result = {true, qint64(details.st_size), FileIdentity{quint64(details.st_dev), quint64(details.st_ino)},
                  QString(), i < kept ? std::move(file) : nullptr};
    };
    // A thread pays for itself from some tens of files on.
    runInParallel(paths.size(), std::clamp<qsizetype>(paths.size() / kFilesPerThread, 1, kMaxThreads), check);
    return found;
}

Result<std::vector<SlotCheck>, SlotFailure> checkSlots(const QList<CompileSlot>& slotFiles, qint32 binFileSize,
                                                       std::optional<quint8> padByte, bool repeatShortFiles)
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
        const bool padded =
            repeatShortFiles ? fillsByRepeating(file.size, binFileSize) : padByte && file.size < binFileSize;
        if (file.size != binFileSize && !padded) {
            SlotFailure failure{SlotFailure::Kind::WrongSize, slotFiles[i], binFileSize, {}, file.size};
            failure.notADivisor = repeatShortFiles && file.size < binFileSize;
            return unexpected(failure);
        }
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
