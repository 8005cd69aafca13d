// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/BackgroundWriteBack.h"

#include "core/SignalsHeld.h"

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
    if (!m_thread.joinable())
        m_thread = startWorkerThread([this] { run(); });
    if (!m_running) {
        startDue(lock);
        return;
    }
    if (m_waiting) {
        lock.unlock();
        m_wake.notify_one();
    }
}

int BackgroundWriteBack::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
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
    for (;;) {
        m_waiting = true;
        m_wake.wait(lock, [this] { return m_stop || due(); });
        m_waiting = false;
        // A step that is due is started, also when the writer has finished; what is left below a
        // step goes with the writer's final sync.
        if (m_error != 0 || !due())
            return;
        startDue(lock);
    }
}

}  // namespace quorlix
