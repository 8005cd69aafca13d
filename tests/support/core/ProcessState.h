// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

// Whether the process of that pid still runs: it exists and is not a zombie waiting to be reaped.
bool processRuns(qint64 pid);
