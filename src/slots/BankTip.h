// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// "Bank 2 of 4: 0x040000-0x07FFFF", bank counted from 0 and named from 1: where a slot's bank stands
// in the chip, as its tip and the file details tell it.
QString bankTipText(qint64 bank, qint64 bankSize, qint64 bankCount);

}  // namespace quorlix
