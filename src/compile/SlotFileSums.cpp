// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/SlotFileSums.h"

#include "core/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace quorlix {

namespace {

// Blocks of this size keep a job's reads few and its memory small.
constexpr qint64 kBlockSize = 128 * 1024;
// A job pays for itself from a few MiB of files on.
constexpr qint64 kBytesPerJob = 2 * 1024 * 1024;
constexpr qint64 kMaxJobs = 8;

}  // namespace

// Reads the files of one job, block by block, with a block of its own.
struct SlotFileSums::Reader {
    explicit Reader(const std::atomic<bool>& stop) : stop(stop) {}

    const std::atomic<bool>& stop;
    std::vector<char> block = std::vector<char>(std::size_t(kBlockSize));

    // Hands the bytes of file to add in blocks; 0, or the error number of the failure (ECANCELED
    // when the sums are not wanted any more).
    template <typename Add>
    int read(const CopiedFile& file, Add add)
    {
        if (stop)
            return ECANCELED;
        int fd = file.file ? file.file->handle() : -1;
        int opened = -1;
        if (fd < 0) {
            const Result<int> open = openRegularFile(file.path);
            if (!open)
                return EIO;
            opened = fd = *open;
            // Only the file the check found: one put in its place since is the copy's to refuse.
            if (openFileIdentity(fd) != file.identity) {
                ::close(opened);
                return ESTALE;
            }
        }
        int error = 0;
        for (qint64 offset = 0; offset < file.size && error == 0 && !stop;) {
            const ssize_t got =
                ::pread(fd, block.data(), std::size_t(qMin(kBlockSize, file.size - offset)), file.offset + offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                error = got == 0 ? EIO : errno;  // shorter than its check found
                break;
            }
            add(block.data(), qint64(got));
            offset += got;
        }
        if (opened >= 0)
            ::close(opened);
        return error;
    }
};

SlotFileSums::SlotFileSums(std::vector<CopiedFile> files)
    : m_files(std::move(files)), m_sums(m_files.size()), m_errors(m_files.size())
{
    qint64 total = 0;
    for (const CopiedFile& file : m_files)
        total += file.size;
    const qint64 jobs =
        std::clamp<qint64>(total / kBytesPerJob, 1, qMin<qint64>(kMaxJobs, qMax<qsizetype>(m_files.size(), 1)));
    // The image's SHA-1 is the longest of the work: it starts first.
    m_jobs.push_back(std::make_unique<BackgroundJob>([this] { hashImage(); }));
    for (qint64 i = 0; i < jobs; ++i)
        m_jobs.push_back(std::make_unique<BackgroundJob>([this] { sumFiles(); }));
}

SlotFileSums::~SlotFileSums()
{
    m_stop = true;
    m_jobs.clear();
}

void SlotFileSums::hashImage()
{
    Reader reader(m_stop);
    Sha1 sha1;
    for (const CopiedFile& file : m_files) {
        m_imageError = reader.read(file, [&](const char* data, qint64 size) { sha1.add(data, size); });
        if (m_imageError != 0)
            return;
    }
    m_imageSha1 = sha1.takeResult();
}

void SlotFileSums::sumFiles()
{
    Reader reader(m_stop);
    Checksum sum;
    for (qsizetype i = m_next++; i < qsizetype(m_files.size()); i = m_next++) {
        m_errors[std::size_t(i)] =
            reader.read(m_files[std::size_t(i)], [&](const char* data, qint64 size) { sum.add(data, size); });
        m_sums[std::size_t(i)] = sum.takeResult();
    }
}

ChecksumPipeline::Sums SlotFileSums::finish()
{
    for (const std::unique_ptr<BackgroundJob>& job : m_jobs)
        job->wait();
    ChecksumPipeline::Sums sums;
    sums.readError = m_imageError;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (sums.readError == 0)
            sums.readError = m_errors[i];
        sums.slotSums.append(m_sums[i]);
        ChecksumResult bank = m_sums[i];
        bank.sha1.clear();
        sums.bankSums.append(bank);
    }
    sums.imageSha1 = m_imageSha1;
    return sums;
}

}  // namespace quorlix
