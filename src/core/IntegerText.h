// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// Whole numbers as the settings and project files write them: decimal digits with an optional sign,
// blanks around them allowed. Text that is no number, or a number outside the width, gives nothing.
std::optional<qint16> toInt16(QStringView text);
std::optional<qint32> toInt32(QStringView text);

}  // namespace quorlix
