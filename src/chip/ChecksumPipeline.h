// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"
#include "core/ParallelWork.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorlix {

// The checksums of a stream of slots, each in a background job of its own: the slots' CRC32s and byte
// sums, the slots' SHA-1s and the SHA-1 of the whole stream. Blocks reach the workers through a small ring, so the
// caller only fills a block and hands it over, and the slowest of the three sums sets the pace, not
// their total. Small blocks share the ring's space, so that many of them can wait for the workers;
// bytes already written to a file are read back by each worker instead, through a mapped window of
// the file that the workers at it share (its pages are mapped into the process once, for all). The
// memory is the ring's and at most a window per worker, whatever the length of the stream.
class ChecksumPipeline final {
public:
    static constexpr qint64 kBlockSize = 256 * 1024;
    static constexpr qint64 kRingSize = 4 * kBlockSize;

    // slotSize bytes of the stream make one slot; 0 for a stream of empty slots.
    explicit ChecksumPipeline(qint64 slotSize);
    ~ChecksumPipeline();
    Q_DISABLE_COPY_MOVE(ChecksumPipeline)

    // Room in the ring for the next add to take without a copy: size bytes, at most kBlockSize,
    // once every worker is done with them.
    char* nextBlock(qint64 size = kBlockSize);
    // Hands bytes over. Bytes in the room nextBlock gave are taken where they are; others are
    // copied into the ring first, so the caller may reuse them at once.
    void add(const char* data, qint64 size);
    // Hands over the size bytes at offset of the file fd (open for reading), which each worker reads
    // back from the file itself, so the caller neither copies nor waits for them. The bytes must have
    // been written already and must stay as they are (the file is ours alone). fileSize is the length
    // the file has when complete: a small file is read, a larger one seen through a mapped window.
    void addWritten(int fd, qint64 offset, qint64 size, qint64 fileSize);
    // The bytes of the current slot's file end here; the rest of the slot is padding. The slot's
    // file sums stop here, its bank sums go on to the slot's end.
    void endFile();

    struct Sums {
        // Slot order: the file of each slot, the whole slot where no file end was marked in it.
        QList<ChecksumResult> slotSums;
        QList<ChecksumResult> bankSums;  // each whole slot, without SHA-1
        QByteArray imageSha1;
        // The error number of a read back by addWritten that failed, 0 for none; the sums are
        // worth nothing then.
        int readError = 0;
    };
    // Waits for the workers and gives slotCount slot results: a slot still being filled counts as
    // one, and slots of no bytes have the checksums of nothing.
    Sums finish(qsizetype slotCount);

private:
    enum Job { ImageSha1, SlotCrc32, SlotSha1, JobCount };
    // Blocks handed over and not yet done by every worker: enough for the workers to fall well behind
    // the caller on bytes read back from a file, which take no room in the ring.
    static constexpr qint64 kEntryCount = 1024;
    // Bytes handed over before idle workers are woken; the first block of a stream wakes them at once.
    static constexpr qint64 kWakeBatch = 1024 * 1024;
    // A worker sees a file through a window of this size, mapped while it reads from it (an image of
    // the largest common chips in one); it falls back to reading the bytes into a block of its own
    // where the file cannot be mapped.
    static constexpr qint64 kWindowSize = 8 * 1024 * 1024;
    // How long the caller waits for a worker before it looks whether the worker's job has begun.
    static constexpr std::chrono::milliseconds kStartGrace{50};

    struct Entry {
        qint64 start = 0;  // place in the stream; the ring holds it at start % kRingSize
        qint64 size = 0;
        int fd = -1;                   // the file to read the bytes back from, -1 for the ring's
        qint64 fileOffset = 0;         // where they are in that file
        bool smallFile = false;        // that file is read, not mapped
        std::vector<qint64> slotEnds;  // offsets in the block at which a slot is complete
        bool fileEnd = false;          // an entry of no bytes that marks the end of a slot's file
    };

    // A mapped piece of a file, the index-th window of it; unmapped when the last worker lets it go.
    struct Window {
        int fd = -1;
        qint64 index = 0;
        char* base = nullptr;
        ~Window();
    };

    // What one worker keeps of the stream.
    struct Worker {
        qint64 done = 0;  // entries finished
        Sha1 sha1;
        quint32 crc32 = 0;
        ByteSums bytes;
        qint64 slotBytes = 0;
        std::optional<ChecksumResult> file;  // the current slot's file, once its end was marked
        QList<ChecksumResult> files;         // SlotCrc32: without SHA-1
        QList<ChecksumResult> banks;
        QList<QByteArray> digests;
        std::shared_ptr<const Window> window;  // the one it reads from, none for the ring or a read
        // A block read back from a file that is read, not mapped; never cleared, as the read fills it.
        std::unique_ptr<char[]> readBack;
        int readError = 0;
        std::unique_ptr<BackgroundJob> job;
        bool inCaller = false;  // its job never began: the caller does its work when it waits
    };

    // A worker's work: the entries published, as they come until the stream stops; or, for a worker
    // whose work the caller does (untilIdle), those published so far.
    void run(Job job, bool untilIdle = false);
    // Does the work of the workers that the caller took over, the lock held on entry and on return
    // but not meanwhile.
    void runInCaller(std::unique_lock<std::mutex>& lock);
    // Takes over the workers whose jobs have not begun.
    void takeOverUnstarted();
    void process(Job job, const char* data, const Entry& entry);
    void closeSlot(Job job);
    void endFile(Job job);
    char* reserve(qint64 size);
    void publish(qint64 start, int fd, qint64 fileOffset, qint64 size, bool smallFile = false, bool fileEnd = false);
    // Waits, the lock not held, until an entry is free.
    void waitForEntry();
    const char* readBack(Worker& worker, const Entry& entry);
    // The window of fd at index: the newest one where the workers ahead made it, else a new one;
    // none where the file cannot be mapped.
    std::shared_ptr<const Window> windowAt(int fd, qint64 index);
    qint64 slowestDone() const;
    // Waits, the lock held, until done() holds, with every idle worker woken first. A worker whose
    // job has not begun after a while may never begin (no thread could be started for it): the
    // caller then does its work.
    template <typename Condition>
    void waitForWorkers(std::unique_lock<std::mutex>& lock, Condition done)
    {
        m_unannounced = 0;
        if (m_idleWorkers > 0)
            m_work.notify_all();
        m_callerWaiting = true;
        for (;;) {
            runInCaller(lock);
            if (done() || m_free.wait_for(lock, kStartGrace, done))
                break;
            takeOverUnstarted();
        }
        m_callerWaiting = false;
    }
    char* at(qint64 start) { return m_ring.get() + start % kRingSize; }

    const qint64 m_slotSize;
    qint64 m_slotFill = 0;  // bytes of the current slot handed over so far
    // Not cleared: a compile that copies in the kernel hands every byte over by addWritten and never
    // touches the ring, which then costs no page of memory.
    std::unique_ptr<char[]> m_ring;
    std::array<Entry, kEntryCount> m_entries;
    std::array<Worker, JobCount> m_workers;
    std::mutex m_mutex;
    std::mutex m_windowMutex;  // guards m_newestWindow: the workers map windows without m_mutex held
    std::weak_ptr<const Window> m_newestWindow;
    std::condition_variable m_work;  // the workers wait here for entries
    std::condition_variable m_free;  // the caller waits here for room
    int m_idleWorkers = 0;
    bool m_callerWaiting = false;
    bool m_finishing = false;      // finish waits: a worker done with the last entry lets its window go
    bool m_streamStarted = false;  // a block of the current stream was handed over
    qint64 m_published = 0;        // entries handed to the workers
    qint64 m_unannounced = 0;      // bytes handed over since idle workers were last woken
    qint64 m_end = 0;              // the stream's bytes handed over so far
    qint64 m_reserved = -1;        // where the room nextBlock gave starts, -1 for none
    qint64 m_reservedSize = 0;
    bool m_stop = false;
};

}  // namespace quorlix
