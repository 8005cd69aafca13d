// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringView>

namespace quorlix {

// The order in which names are listed: by name, ignoring case, with runs of digits compared as
// numbers ("b2" before "b10", "B1" beside "b1"). Names equal in that order fall back to their plain
// text, so the order is total.
int naturalCompare(QStringView a, QStringView b);

inline bool naturalLess(QStringView a, QStringView b)
{
    return naturalCompare(a, b) < 0;
}

}  // namespace quorlix
