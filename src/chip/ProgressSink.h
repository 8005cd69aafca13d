// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace quorlix {

// Where a long check of a chip's files reports how far it is and learns whether to stop: the
// terminal's progress line, or the window's progress bar and Cancel button.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // done bytes of the whole are read; what names the current part (the label of a bank).
    virtual void update(qint64 done, const QString& what) = 0;
    // True once the user asked to stop; the work then ends at its next block.
    virtual bool cancelled() const { return false; }
};

// A progress that one thread reports and another reads and cancels, as the window's worker does.
class SharedProgress final : public ProgressSink {
public:
    void update(qint64 done, const QString&) override { m_done.store(done, std::memory_order_relaxed); }
    bool cancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }

    qint64 done() const { return m_done.load(std::memory_order_relaxed); }
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

private:
    std::atomic<qint64> m_done = 0;
    std::atomic<bool> m_cancelled = false;
};

}  // namespace quorlix
