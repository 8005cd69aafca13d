// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QPixmap>

namespace quorlix {

// The 16 x 13 pixel chip shown at the left of every slot, on a transparent background.
QPixmap chipPicture();

// The 11 x 14 pixel page with a red cross that clears a slot.
QPixmap clearPicture();

}  // namespace quorlix
