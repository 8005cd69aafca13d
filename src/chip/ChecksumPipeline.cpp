// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ChecksumPipeline.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <zlib.h>

namespace quorlix {

ChecksumPipeline::ChecksumPipeline(qint64 slotSize) : m_slotSize(slotSize), m_ring(new char[std::size_t(kRingSize)])
{
    for (int job = 0; job < JobCount; ++job)
        m_workers[std::size_t(job)].job = std::make_unique<BackgroundJob>([this, job] { run(Job(job)); });
}

ChecksumPipeline::~ChecksumPipeline()
{
    std::unique_lock lock(m_mutex);
    m_stop = true;
    m_work.notify_all();
    takeOverUnstarted();
    runInCaller(lock);
    lock.unlock();
    for (Worker& worker : m_workers)
        worker.job.reset();
}

void ChecksumPipeline::takeOverUnstarted()
{
    for (Worker& worker : m_workers) {
        if (!worker.inCaller && worker.job->claim())
            worker.inCaller = true;
    }
}

void ChecksumPipeline::runInCaller(std::unique_lock<std::mutex>& lock)
{
    for (int job = 0; job < JobCount; ++job) {
        if (!m_workers[std::size_t(job)].inCaller)
            continue;
        lock.unlock();
        run(Job(job), true);
        lock.lock();
    }
}

ChecksumPipeline::Window::~Window()
{
    ::munmap(base, std::size_t(kWindowSize));
}

qint64 ChecksumPipeline::slowestDone() const
{
    qint64 done = m_published;
    for (const Worker& worker : m_workers)
        done = std::min(done, worker.done);
    return done;
}

char* ChecksumPipeline::reserve(qint64 size)
{
    // A block lies in one piece in the ring: one that would run past its end starts at its beginning.
    qint64 start = m_end;
    if (start % kRingSize + size > kRingSize)
        start += kRingSize - start % kRingSize;
    std::unique_lock lock(m_mutex);
    const auto roomy = [&] {
        const qint64 oldest = slowestDone();
        const qint64 inUse = oldest < m_published ? m_entries[std::size_t(oldest % kEntryCount)].start : start;
        return m_published - oldest < kEntryCount && start + size - inUse <= kRingSize;
    };
    if (!roomy())
        waitForWorkers(lock, roomy);
    m_reserved = start;
    m_reservedSize = size;
    return at(start);
}

char* ChecksumPipeline::nextBlock(qint64 size)
{
    return reserve(std::clamp<qint64>(size, 1, kBlockSize));
}

void ChecksumPipeline::add(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 part = std::min(size, kBlockSize);
        if (m_reserved < 0 || data != at(m_reserved) || part > m_reservedSize)
            std::memmove(reserve(part), data, std::size_t(part));
        const qint64 start = m_reserved;
        m_end = m_reserved + part;
        m_reserved = -1;
        publish(start, -1, 0, part);
        data += part;
        size -= part;
    }
}

void ChecksumPipeline::publish(qint64 start, int fd, qint64 fileOffset, qint64 size, bool smallFile, bool fileEnd)
{
    // The entry is the caller's until it is published: no worker reads it before.
    Entry& entry = m_entries[std::size_t(m_published % kEntryCount)];
    entry.start = start;
    entry.size = size;
    entry.fd = fd;
    entry.fileOffset = fileOffset;
    entry.smallFile = smallFile;
    entry.fileEnd = fileEnd;
    entry.slotEnds.clear();
    if (m_slotSize > 0) {
        for (qint64 offset = 0; offset < size;) {
            const qint64 step = std::min(size - offset, m_slotSize - m_slotFill);
            offset += step;
            m_slotFill += step;
            if (m_slotFill == m_slotSize) {
                entry.slotEnds.push_back(offset);
                m_slotFill = 0;
            }
        }
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        ++m_published;
        // Idle workers are woken for a batch of bytes, not for every small block: a wake-up costs
        // the caller more than a small block costs the workers. At a stream's start they are woken
        // for its first block, so that the slowest sum starts with the stream.
        m_unannounced += size;
        const bool first = !std::exchange(m_streamStarted, true);
        wake = m_idleWorkers > 0 && (first || m_unannounced >= kWakeBatch);
        if (wake)
            m_unannounced = 0;
    }
    if (wake)
        m_work.notify_all();
}

void ChecksumPipeline::addWritten(int fd, qint64 offset, qint64 size, qint64 fileSize)
{
    const bool smallFile = fileSize < kBlockSize;
    while (size > 0) {
        // A block lies within one window of the file.
        const qint64 part = std::min({size, kBlockSize, kWindowSize - offset % kWindowSize});
        waitForEntry();
        // Ring room is not used: the entry starts where the ring's next block would.
        publish(m_end, fd, offset, part, smallFile);
        offset += part;
        size -= part;
    }
}

void ChecksumPipeline::waitForEntry()
{
    // The entry slot must be free: at most kEntryCount entries are on their way.
    std::unique_lock lock(m_mutex);
    const auto roomy = [&] { return m_published - slowestDone() < kEntryCount; };
    if (!roomy())
        waitForWorkers(lock, roomy);
}

void ChecksumPipeline::endFile()
{
    waitForEntry();
    publish(m_end, -1, 0, 0, false, true);
}

std::shared_ptr<const ChecksumPipeline::Window> ChecksumPipeline::windowAt(int fd, qint64 index)
{
    const std::lock_guard lock(m_windowMutex);
    if (std::shared_ptr<const Window> newest = m_newestWindow.lock();
        newest && newest->fd == fd && newest->index == index)
        return newest;
    void* base = ::mmap(nullptr, std::size_t(kWindowSize), PROT_READ, MAP_SHARED, fd, index * kWindowSize);
    if (base == MAP_FAILED)
        return nullptr;
    auto window = std::make_shared<Window>();
    window->fd = fd;
    window->index = index;
    window->base = static_cast<char*>(base);
    m_newestWindow = window;
    return window;
}

const char* ChecksumPipeline::readBack(Worker& worker, const Entry& entry)
{
    // Through the window where the file can be mapped: the system's own pages, not a copy of them.
    // A small file (a bank of many) is read instead: a window for it alone would cost more to map
    // and unmap than the copy.
    const qint64 index = entry.fileOffset / kWindowSize;
    if (entry.smallFile)
        worker.window.reset();
    else if (!worker.window || worker.window->fd != entry.fd || worker.window->index != index)
        worker.window = windowAt(entry.fd, index);
    if (worker.window)
        return worker.window->base + (entry.fileOffset - index * kWindowSize);
    if (!worker.readBack)
        worker.readBack.reset(new char[std::size_t(kBlockSize)]);
    char* into = worker.readBack.get();
    for (qint64 got = 0; got < entry.size;) {
        const ssize_t n = ::pread(entry.fd, into + got, std::size_t(entry.size - got), entry.fileOffset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A file shorter than what was written to it has lost bytes on the way.
            worker.readError = n == 0 ? EIO : errno;
            return nullptr;
        }
        got += n;
    }
    return into;
}

void ChecksumPipeline::run(Job job, bool untilIdle)
{
    Worker& worker = m_workers[std::size_t(job)];
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (worker.done == m_published) {
            if (m_stop || untilIdle)
                return;
            ++m_idleWorkers;
            m_work.wait(lock, [&] { return m_stop || worker.done < m_published; });
            --m_idleWorkers;
            continue;
        }
        // A published entry is summed without the lock; its room is given back as soon as it is done.
        // After a failed read back the sums are worth nothing: the rest is only counted off.
        const Entry& entry = m_entries[std::size_t(worker.done % kEntryCount)];
        lock.unlock();
        const char* data = entry.fd < 0 ? at(entry.start) : worker.readError == 0 ? readBack(worker, entry) : nullptr;
        if (data)
            process(job, data, entry);
        lock.lock();
        if (m_finishing && worker.done + 1 == m_published && worker.window) {
            // The stream is complete: the window goes now, beside the other workers' last sums,
            // not after them on the caller's thread. No entry comes while finish waits.
            lock.unlock();
            worker.window.reset();
            lock.lock();
        }
        ++worker.done;
        if (m_callerWaiting)
            m_free.notify_one();
    }
}

void ChecksumPipeline::process(Job job, const char* data, const Entry& entry)
{
    Worker& worker = m_workers[std::size_t(job)];
    const auto sum = [&](qint64 from, qint64 to) {
        if (job == SlotCrc32) {
            // The byte sums cost a fraction of the CRC32: they share its pass over the bytes.
            worker.crc32 =
                quint32(crc32_z(worker.crc32, reinterpret_cast<const Bytef*>(data + from), z_size_t(to - from)));
            worker.bytes.add(data + from, to - from, worker.slotBytes);
        } else if (!worker.file) {
            // Padding after a slot's file takes no SHA-1: only the file's is given.
            worker.sha1.add(data + from, to - from);
        }
        worker.slotBytes += to - from;
    };
    if (job == ImageSha1) {
        worker.sha1.add(data, entry.size);
        return;
    }
    if (entry.fileEnd) {
        endFile(job);
        return;
    }
    qint64 from = 0;
    for (const qint64 end : entry.slotEnds) {
        sum(from, end);
        closeSlot(job);
        from = end;
    }
    if (from < entry.size)
        sum(from, entry.size);
}

void ChecksumPipeline::endFile(Job job)
{
    Worker& worker = m_workers[std::size_t(job)];
    worker.file = job == SlotCrc32 ? ChecksumResult{worker.slotBytes, worker.crc32, {}, worker.bytes}
                                   : ChecksumResult{worker.slotBytes, 0, worker.sha1.takeResult(), {}};
}

void ChecksumPipeline::closeSlot(Job job)
{
    Worker& worker = m_workers[std::size_t(job)];
    if (job == SlotCrc32) {
        const ChecksumResult bank{worker.slotBytes, worker.crc32, {}, worker.bytes};
        worker.banks.append(bank);
        worker.files.append(worker.file.value_or(bank));
        worker.crc32 = 0;
        worker.bytes = {};
    } else {
        worker.digests.append(worker.file ? worker.file->sha1 : worker.sha1.takeResult());
    }
    worker.file.reset();
    worker.slotBytes = 0;
}

ChecksumPipeline::Sums ChecksumPipeline::finish(qsizetype slotCount)
{
    {
        std::unique_lock lock(m_mutex);
        m_finishing = true;
        waitForWorkers(lock, [this] { return slowestDone() == m_published; });
        m_finishing = false;
        m_streamStarted = false;
    }
    // The workers are idle until the next add: their sums can be read here, and the windows of those
    // that were done before finish began go (a later stream's file may have a closed one's number).
    for (Worker& worker : m_workers)
        worker.window.reset();
    Worker& crc = m_workers[SlotCrc32];
    Worker& sha1 = m_workers[SlotSha1];
    Sums sums;
    for (Worker& worker : m_workers) {
        const int error = std::exchange(worker.readError, 0);
        sums.readError = sums.readError != 0 ? sums.readError : error;
    }
    if (sums.readError != 0) {
        // What was summed is dropped: the next stream starts from nothing.
        for (Worker& worker : m_workers) {
            worker.sha1.takeResult();
            worker.crc32 = 0;
            worker.bytes = {};
            worker.slotBytes = 0;
            worker.file.reset();
            worker.files.clear();
            worker.banks.clear();
            worker.digests.clear();
        }
        m_slotFill = 0;
        return sums;
    }
    while (crc.banks.size() < slotCount) {
        closeSlot(SlotCrc32);
        closeSlot(SlotSha1);
    }
    for (qsizetype i = 0; i < slotCount; ++i) {
        ChecksumResult file = crc.files[i];
        file.sha1 = sha1.digests[i];
        sums.slotSums.append(file);
    }
    sums.bankSums = crc.banks.mid(0, slotCount);
    sums.imageSha1 = m_workers[ImageSha1].sha1.takeResult();
    crc.files.clear();
    crc.banks.clear();
    sha1.digests.clear();
    return sums;
}

}  // namespace quorlix
