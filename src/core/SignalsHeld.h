// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <csignal>

namespace quorlix {

// Holds SIGINT and SIGTERM back from the calling thread while it lives; one that arrives meanwhile
// is taken when it ends. Around the steps that give a temporary file its name, so that the signal
// handler always knows which names to remove. Held again on a thread that holds them already (a batch
// of files around all its steps), it changes nothing and costs no call.
class SignalsHeld final {
public:
    SignalsHeld()
    {
        if (t_depth++ > 0)
            return;
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld()
    {
        if (--t_depth == 0)
            pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    static inline thread_local int t_depth = 0;  // the holds alive on this thread
    sigset_t m_previous;
};

}  // namespace quorlix
