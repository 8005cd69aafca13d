// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/BackgroundWriteBack.h"

#include <cerrno>
#include <fcntl.h>

namespace quorlix {

namespace {

int startWriteBack(int fd, qint64 offset, qint64 length)
{
    if (const BackgroundWriteBack::Starter* starter = BackgroundWriteBack::ScopedStarter::current())
        return (*starter)(fd, offset, length);
    return ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
}

}  // namespace

BackgroundWriteBack::BackgroundWriteBack(int fd) : m_fd(fd)
{
}

BackgroundWriteBack::~BackgroundWriteBack()
{
    finish();
}

void BackgroundWriteBack::written(qint64 total)
{
    std::unique_lock lock(m_mutex);
    m_written = total;
    if (m_stop || !due())
        return;
    if (!m_busy) {
        m_busy = true;
        // The job before has left run(): it only has to return.
        std::unique_ptr<BackgroundJob> previous = std::move(m_job);
        lock.unlock();
        previous.reset();
        auto job = std::make_unique<BackgroundJob>([this] { run(); });
        lock.lock();
        m_job = std::move(job);
    }
    if (!m_running && due())
        startDue(lock);
}

int BackgroundWriteBack::finish()
{
    std::unique_ptr<BackgroundJob> job;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        job = std::move(m_job);
    }
    // A job that has not begun runs here: what is due is started, also when the writer has finished.
    job.reset();
    return m_error;
}

void BackgroundWriteBack::startDue(std::unique_lock<std::mutex>& lock)
{
    const qint64 from = m_writtenBack;
    const qint64 to = m_written;
    m_writtenBack = to;
    lock.unlock();
    const int result = startWriteBack(m_fd, from, to - from);
    const int error = result == EIO || result == ENOSPC ? result : 0;
    lock.lock();
    if (m_error == 0)
        m_error = error;
}

void BackgroundWriteBack::run()
{
    std::unique_lock lock(m_mutex);
    m_running = true;
    // What is left below a step goes with the writer's final sync.
    while (m_error == 0 && due())
        startDue(lock);
    m_running = false;
    m_busy = false;
}

}  // namespace quorlix
