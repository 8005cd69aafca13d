#include "core/BackgroundDataSync.h"

#include "core/SignalsHeld.h"

#include <cerrno>
#include <unistd.h>

namespace quorlix {

BackgroundDataSync::BackgroundDataSync(int fd) : m_fd(fd)
{
}

BackgroundDataSync::~BackgroundDataSync()
{
    finish();
}

void BackgroundDataSync::written(qint64 total)
{
    std::unique_lock lock(m_mutex);
    m_written = total;
    if (m_stop || m_written - m_synced < kStep)
        return;
    if (!m_thread.joinable()) {
        m_thread = startWorkerThread([this] { run(); });
        return;
    }
    if (m_waiting) {
        lock.unlock();
        m_wake.notify_one();
    }
}

int BackgroundDataSync::finish()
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

void BackgroundDataSync::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_waiting = true;
        m_wake.wait(lock, [this] { return m_stop || m_written - m_synced >= kStep; });
        m_waiting = false;
        // A sync that is due is done, also when the writer has finished: it waits for it. What is
        // left below a step is the writer's own final sync.
        if (m_error != 0 || m_written - m_synced < kStep)
            return;
        const qint64 target = m_written;
        lock.unlock();
        const int result = ::fdatasync(m_fd);
        const int error = result == 0 ? 0 : errno;
        lock.lock();
        m_synced = target;
        if (error != 0 && error != EINTR)
            m_error = error;
    }
}

}  // namespace quorlix
