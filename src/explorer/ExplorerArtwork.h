// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QPixmap>

namespace quorlix {

// The 16 x 16 pixel pictures that switch the explorer's mode: a magnifying glass over a chip for
// search mode, an open folder for browse mode.
QPixmap searchPicture();
QPixmap browsePicture();

}  // namespace quorlix
