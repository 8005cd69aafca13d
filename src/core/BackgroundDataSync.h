#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorlix {

// Syncs the data of a file that is still being written, on a thread of its own, each time enough
// new bytes have come: the disk then takes the image while the rest is being written, and the
// writer's final sync has only the last bytes left. The thread starts with the first such step, so
// a small file costs nothing; a sync that has become due is done before finish returns. The system
// reports a failed write-back only once, to whichever sync comes first, so the first failure met
// here is kept for the writer to report.
class BackgroundDataSync final {
public:
    // Bytes written between two syncs, at least.
    static constexpr qint64 kStep = 2 * 1024 * 1024;

    explicit BackgroundDataSync(int fd);
    ~BackgroundDataSync();  // waits for a sync under way
    BackgroundDataSync(const BackgroundDataSync&) = delete;
    BackgroundDataSync& operator=(const BackgroundDataSync&) = delete;

    // The file now holds total bytes.
    void written(qint64 total);
    // Waits for a sync under way and stops; the error number of the first failed sync, 0 for none.
    int finish();

private:
    void run();

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    qint64 m_written = 0;
    qint64 m_synced = 0;
    bool m_waiting = false;
    bool m_stop = false;
    int m_error = 0;
};

}  // namespace quorlix
