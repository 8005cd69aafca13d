// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/WindowJob.h"

#include <QMetaObject>

namespace quorlix {

namespace {

// How long a job may wait for a pool thread before the window's thread does it: far longer than a
// thread takes to start, so that only a thread that never comes hands the work back.
constexpr int kTakeOverAfterMs = 1000;

}  // namespace

WindowJob::WindowJob(QObject* receiver, std::function<void()> work, std::function<void()> finished)
    : m_receiver(receiver), m_work(std::move(work)), m_finished(std::move(finished))
{
    // The receiver outlives the work (it owns this job, whose end waits for it); a finished call
    // still queued when it goes is dropped with it.
    m_job = std::make_unique<BackgroundJob>([this, receiver] {
        m_work();
        QMetaObject::invokeMethod(receiver, m_finished, Qt::QueuedConnection);
    });
    m_takeOver.setSingleShot(true);
    QObject::connect(&m_takeOver, &QTimer::timeout, receiver, [this] { takeOverIfNotBegun(); });
    m_takeOver.start(kTakeOverAfterMs);
}

WindowJob::~WindowJob()
{
    wait();
}

void WindowJob::wait()
{
    m_takeOver.stop();
    if (m_job->claim()) {
        m_work();
        QMetaObject::invokeMethod(m_receiver, m_finished, Qt::QueuedConnection);
        return;
    }
    m_job->wait();
}

void WindowJob::takeOverIfNotBegun()
{
    if (!m_job->claim())
        return;
    m_work();
    m_finished();
}

}  // namespace quorlix
