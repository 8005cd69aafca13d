// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

namespace quorlix {

// The SHA-1 compression with the processor's SHA instructions, where it has them: no library to load
// before the first checksum, and as fast as libcrypto's.

// True when this processor has the SHA and SSE4.1 instructions the compression below needs.
bool sha1BlocksAvailable();

// Runs the SHA-1 compression over count 64-byte blocks at data, updating state (A to E). Only where
// sha1BlocksAvailable() is true.
void sha1Blocks(quint32 state[5], const unsigned char* data, qsizetype count);

}  // namespace quorlix
