/*
 * Sums a stream of blocks on several threads: the CRC32 and the SHA-1 of each slot, and the SHA-1
 * of the whole image. The caller puts blocks into a ring buffer, or maps them from a file, and
 * publishes an entry for each; every worker goes through all entries in order at its own pace. An
 * entry, its ring room and its mapping are reused only when the slowest worker is past them, which
 * is what makes the caller wait. finish() waits for all the workers, collects the sums and resets
 * them for the next image.
 */
#include "cli/ChecksumPipeline.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace quorlix {

// The threads start in the body, when all members are built, since run() uses them at once.
ChecksumPipeline::ChecksumPipeline(qint64 slotSize) : m_slotSize(slotSize), m_ring(std::size_t(kRingSize))
{
    for (int job = 0; job < JobCount; ++job)
        m_workers[std::size_t(job)].thread = std::thread([this, job] { run(Job(job)); });
}

// The workers sum what is already published before they stop, so the mappings may go only after
// the joins.
ChecksumPipeline::~ChecksumPipeline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    for (Worker& worker : m_workers)
        worker.thread.join();
    for (const Window& window : m_windows)
        ::munmap(window.base, std::size_t(kWindowSize));
}

// The number of entries that every worker has finished. Call it with m_mutex held, as the workers
// change their counts under it.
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
    // Positions keep growing and are taken modulo the ring size. With a ring of 100 bytes and
    // m_end at 90, a block of 20 would cross the end, so it starts at 100, and the 10 bytes before
    // that are skipped.
    if (start % kRingSize + size > kRingSize)
        start += kRingSize - start % kRingSize;
    std::unique_lock lock(m_mutex);
    // Needs a free entry as well as ring room. The room in use runs from the start of the oldest
    // unfinished entry; with none unfinished, the ring counts as empty.
    const auto roomy = [&] {
        const qint64 oldest = slowestDone();
        const qint64 inUse = oldest < m_published ? m_entries[std::size_t(oldest % kEntryCount)].start : start;
        return m_published - oldest < kEntryCount && start + size - inUse <= kRingSize;
    };
    if (!roomy()) {
        m_callerWaiting = true;
        m_free.wait(lock, roomy);
        m_callerWaiting = false;
    }
    m_reserved = start;
    m_reservedSize = size;
    return at(start);
}

// The block may be smaller than asked for, as the size is held between 1 and kBlockSize.
char* ChecksumPipeline::nextBlock(qint64 size)
{
    return reserve(std::clamp<qint64>(size, 1, kBlockSize));
}

void ChecksumPipeline::add(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 part = std::min(size, kBlockSize);
        // A block that lies where reserve() put it is taken without copying. Anything else is
        // moved into newly reserved room, with memmove because the source may itself lie in the
        // ring.
        if (m_reserved < 0 || data != at(m_reserved) || part > m_reservedSize)
            std::memmove(reserve(part), data, std::size_t(part));
        const qint64 start = m_reserved;
        m_end = m_reserved + part;
        m_reserved = -1;
        publish(start, nullptr, part);
        data += part;
        size -= part;
    }
}

// Records where slots end within the block. With slots of 100 bytes, 30 of them already filled, a
// block of 200 gets the ends 70 and 170 and leaves 30 in the next slot. Callers must have made
// sure that the entry is free. With a slot size of 0 no ends are recorded.
void ChecksumPipeline::publish(qint64 start, const char* data, qint64 size)
{
    // The entry is the caller's until it is published: no worker reads it before.
    Entry& entry = m_entries[std::size_t(m_published % kEntryCount)];
    entry.start = start;
    entry.size = size;
    entry.data = data;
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
        // No wake-up is lost when nobody is idle: a busy worker compares its count with
        // m_published under the lock before it waits.
        wake = m_idleWorkers > 0;
    }
    if (wake)
        m_work.notify_all();
}

const char* ChecksumPipeline::window(int fd, qint64 index)
{
    if (!m_windows.empty() && m_windows.back().fd == fd && m_windows.back().index == index)
        return m_windows.back().base;
    // With all windows in use this waits for the oldest to be finished; otherwise it only drops
    // those already done with.
    releaseWindows(m_windows.size() >= kWindowCount);
    void* base = ::mmap(nullptr, std::size_t(kWindowSize), PROT_READ, MAP_SHARED, fd, index * kWindowSize);
    if (base == MAP_FAILED)
        return nullptr;
    m_windows.push_back({fd, index, static_cast<char*>(base), m_published});
    return m_windows.back().base;
}

void ChecksumPipeline::releaseWindows(bool wait)
{
    // A window goes once every worker is done with its blocks; with wait, the oldest one goes in any case.
    std::unique_lock lock(m_mutex);
    if (wait && !m_windows.empty()) {
        const qint64 last = m_windows.front().lastEntry;
        m_callerWaiting = true;
        m_free.wait(lock, [&] { return slowestDone() >= last; });
        m_callerWaiting = false;
    }
    while (!m_windows.empty() && slowestDone() >= m_windows.front().lastEntry) {
        ::munmap(m_windows.front().base, std::size_t(kWindowSize));
        m_windows.pop_front();
    }
}

bool ChecksumPipeline::addMapped(int fd, qint64 offset, qint64 size)
{
    while (size > 0) {
        const qint64 index = offset / kWindowSize;
        // A part ends at the window's end at the latest. With windows of 100 bytes, 30 bytes at
        // offset 90 become 10 from window 0 and 20 from window 1.
        const qint64 part = std::min({size, kBlockSize, (index + 1) * kWindowSize - offset});
        const char* base = window(fd, index);
        if (!base) {
            // No mapping to be had: the bytes are read into the ring instead.
            char* into = reserve(part);
            qint64 got = 0;
            while (got < part) {
                const ssize_t n = ::pread(fd, into + got, std::size_t(part - got), offset + got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n == 0)
                    errno = EIO;  // the image is shorter than what was written to it
                if (n <= 0)
                    return false;
                got += n;
            }
            add(into, part);
        } else {
            {
                // The entry slot must be free: at most kEntryCount entries are on their way.
                std::unique_lock lock(m_mutex);
                const auto roomy = [&] { return m_published - slowestDone() < kEntryCount; };
                if (!roomy()) {
                    m_callerWaiting = true;
                    m_free.wait(lock, roomy);
                    m_callerWaiting = false;
                }
            }
            // Ring room is not used: the entry starts where the ring's next block would.
            publish(m_end, base + (offset - index * kWindowSize), part);
            // The count after publishing: once every worker's done reaches it, the window's last
            // block is summed and the window may be unmapped.
            m_windows.back().lastEntry = m_published;
        }
        offset += part;
        size -= part;
    }
    return true;
}

void ChecksumPipeline::run(Job job)
{
    Worker& worker = m_workers[std::size_t(job)];
    std::unique_lock lock(m_mutex);
    for (;;) {
        // m_stop counts only for a worker that has caught up, so published entries are still
        // summed at shutdown.
        if (worker.done == m_published) {
            if (m_stop)
                return;
            ++m_idleWorkers;
            m_work.wait(lock, [&] { return m_stop || worker.done < m_published; });
            --m_idleWorkers;
            continue;
        }
        // A published entry is summed without the lock; its room is given back as soon as it is done.
        const Entry& entry = m_entries[std::size_t(worker.done % kEntryCount)];
        lock.unlock();
        process(job, entry.data ? entry.data : at(entry.start), entry);
        lock.lock();
        // Counted only after the summing, as this is what lets the caller overwrite the entry and
        // its bytes.
        ++worker.done;
        if (m_callerWaiting)
            m_free.notify_one();
    }
}

void ChecksumPipeline::process(Job job, const char* data, const Entry& entry)
{
    Worker& worker = m_workers[std::size_t(job)];
    const auto sum = [&](qint64 from, qint64 to) {
        if (job == SlotCrc32)
            worker.crc32 =
                quint32(crc32_z(worker.crc32, reinterpret_cast<const Bytef*>(data + from), z_size_t(to - from)));
        else
            worker.sha1.add(data + from, to - from);
        worker.slotBytes += to - from;
    };
    if (job == ImageSha1) {
        worker.sha1.add(data, entry.size);
        return;
    }
    // An entry of 200 bytes with the ends 70 and 170 closes two slots; its last 30 bytes stay in
    // the running sums until a later entry or finish() closes that slot.
    qint64 from = 0;
    for (const qint64 end : entry.slotEnds) {
        sum(from, end);
        closeSlot(job);
        from = end;
    }
    if (from < entry.size)
        sum(from, entry.size);
}

void ChecksumPipeline::closeSlot(Job job)
{
    Worker& worker = m_workers[std::size_t(job)];
    if (job == SlotCrc32) {
        worker.crcs.append(worker.crc32);
        worker.sizes.append(worker.slotBytes);
        worker.crc32 = 0;
    } else {
        worker.digests.append(worker.sha1.takeResult());
    }
    worker.slotBytes = 0;
}

ChecksumPipeline::Sums ChecksumPipeline::finish(qsizetype slotCount)
{
    {
        std::unique_lock lock(m_mutex);
        m_callerWaiting = true;
        m_free.wait(lock, [this] { return slowestDone() == m_published; });
        m_callerWaiting = false;
    }
    releaseWindows(false);
    // The workers are idle until the next add: their sums can be read here.
    Worker& crc = m_workers[SlotCrc32];
    Worker& sha1 = m_workers[SlotSha1];
    // Closes the slot left partly filled, then empty ones up to slotCount. With four slots and two
    // and a half filled, the third gets its half and the fourth has size 0 and CRC 0. Both workers
    // saw the same slot ends, so their lists stay equally long.
    while (crc.crcs.size() < slotCount) {
        closeSlot(SlotCrc32);
        closeSlot(SlotSha1);
    }
    Sums sums;
    for (qsizetype i = 0; i < slotCount; ++i)
        sums.slotSums.append({crc.sizes[i], crc.crcs[i], sha1.digests[i]});
    sums.imageSha1 = m_workers[ImageSha1].sha1.takeResult();
    crc.crcs.clear();
    crc.sizes.clear();
    sha1.digests.clear();
    return sums;
}

}  // namespace quorlix
