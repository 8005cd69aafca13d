// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ScopedOverride.h"

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quorlix {

// Hands the bytes of a file that is still being written to the disk as they come, on a thread of its
// own: each time the file grows past a multiple of kStep, it starts the write-back of the bytes not
// started yet, without waiting for it; however late the thread runs, every whole step is started and
// only the bytes past the last multiple are left to the final sync. The disk then takes
// the image while the rest is being written, the writer's thread pays for none of it, and the
// writer's final sync has only the last bytes left. The thread starts with the first step, so a small
// file costs nothing; until it runs (a new thread can wait milliseconds for a processor) the writer
// starts the steps itself. A write-back that could not be started for a fault of the disk or of its
// room is kept for the writer to report; one the system does not offer (a pipe) is no failure.
class BackgroundWriteBack final {
public:
    // Bytes written before their write-back is started: small enough that the disk keeps pace with a
    // copy in the kernel.
    static constexpr qint64 kStep = 512 * 1024;

    // Starts the write-back of length bytes of fd from offset: sync_file_range without waiting,
    // unless a test stands in for it (to record what is asked for; it lives from before the first
    // write to after finish, the thread calls it too). 0, or the error number.
    using Starter = std::function<int(int fd, qint64 offset, qint64 length)>;
    using ScopedStarter = ScopedOverride<BackgroundWriteBack, Starter>;

    explicit BackgroundWriteBack(int fd);
    ~BackgroundWriteBack();  // waits for a write-back being started
    BackgroundWriteBack(const BackgroundWriteBack&) = delete;
    BackgroundWriteBack& operator=(const BackgroundWriteBack&) = delete;

    // The file now holds total bytes.
    void written(qint64 total);
    // Starts what is due, waits for the thread and stops; the error number of the first failure, 0
    // for none.
    int finish();

private:
    void run();
    // The file has passed a multiple of kStep since the last write-back was started.
    bool due() const { return m_written / kStep > m_writtenBack / kStep; }
    // Starts the write-back of what is due, the lock held on entry and on return but not meanwhile.
    void startDue(std::unique_lock<std::mutex>& lock);

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    qint64 m_written = 0;
    qint64 m_writtenBack = 0;  // bytes whose write-back has been started
    bool m_running = false;    // the thread has started
    bool m_waiting = false;
    bool m_stop = false;
    int m_error = 0;
};

}  // namespace quorlix
