// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

namespace quorlix {

// The main window's outer sizes, in twips: the start-up size, which is also the smallest, the widest
// it may become, and its height while the status strip is shown.
inline constexpr qint32 kMainWindowStartWidth = 7515;
inline constexpr qint32 kMainWindowStartHeight = 5400;
inline constexpr qint32 kMainWindowMaxWidth = 18285;
inline constexpr qint32 kMainWindowStripHeight = 5700;

}  // namespace quorlix
