// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QIcon>

namespace quorlix {

// The program's icon: an EPROM with its quartz window.
QIcon quorlixIcon();

// The 13 x 16 pixel picture of the Edit Project Information button: a page and a pencil.
QIcon editProjectPicture();

}  // namespace quorlix
