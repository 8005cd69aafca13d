// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ParallelWork.h"
#include "core/ScopedOverride.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>

namespace quorlix {

// Hands the bytes of a file that is still being written to the disk as they come, in the background:
// each time the file grows past a multiple of kStep, a background job starts the write-back of the
// bytes not started yet, without waiting for it; however late the job runs, every whole step is
// started and only the bytes past the last multiple are left to the final sync. The disk then takes
// the image while the rest is being written, the writer's thread pays for none of it, and the
// writer's final sync has only the last bytes left. A job runs while steps are due and then ends, so
// a small file costs nothing and no thread waits for the writer; until a job has begun (a new thread
// can wait milliseconds for a processor, or never start) the writer starts the steps itself. A
// write-back that could not be started for a fault of the disk or of its room is kept for the writer
// to report; one the system does not offer (a pipe) is no failure.
class BackgroundWriteBack final {
public:
    // Bytes written before their write-back is started: small enough that the disk keeps pace with a
    // copy in the kernel.
    static constexpr qint64 kStep = 512 * 1024;

    // Starts the write-back of length bytes of fd from offset: sync_file_range without waiting,
    // unless a test stands in for it (to record what is asked for; it lives from before the first
    // write to after finish, the job calls it too). 0, or the error number.
    using Starter = std::function<int(int fd, qint64 offset, qint64 length)>;
    using ScopedStarter = ScopedOverride<BackgroundWriteBack, Starter>;

    explicit BackgroundWriteBack(int fd);
    ~BackgroundWriteBack();  // waits for a write-back being started
    BackgroundWriteBack(const BackgroundWriteBack&) = delete;
    BackgroundWriteBack& operator=(const BackgroundWriteBack&) = delete;

    // The file now holds total bytes.
    void written(qint64 total);
    // Starts what is due, waits for the job and stops; the error number of the first failure, 0
    // for none.
    int finish();

private:
    // Starts the write-backs due until none is.
    void run();
    // The file has passed a multiple of kStep since the last write-back was started.
    bool due() const { return m_written / kStep > m_writtenBack / kStep; }
    // Starts the write-back of what is due, the lock held on entry and on return but not meanwhile.
    void startDue(std::unique_lock<std::mutex>& lock);

    const int m_fd;
    std::mutex m_mutex;
    std::unique_ptr<BackgroundJob> m_job;  // the latest job
    qint64 m_written = 0;
    qint64 m_writtenBack = 0;  // bytes whose write-back has been started
    bool m_busy = false;       // a job is on its way and will start what becomes due
    bool m_running = false;    // that job has begun
    bool m_stop = false;
    int m_error = 0;
};

}  // namespace quorlix
