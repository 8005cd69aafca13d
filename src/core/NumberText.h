// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// Numbers as the settings and project files may write them: optional blanks around, an optional sign,
// decimal digits with an optional fraction and an optional exponent ("8", "-2.0", " 1e1 ", ".5").
// The value is rounded to the nearest whole number, halves to even ("8.5" is 8, "9.5" is 10), and then
// checked against the width. Text that is no such number, or a value outside the width, gives nothing.
std::optional<qint16> numberToInt16(QStringView text);
std::optional<qint32> numberToInt32(QStringView text);

}  // namespace quorlix
