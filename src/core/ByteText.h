// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// A byte as the command line and the settings write it: 0 to 255, decimal or in hex after "0x"
// (0xFF, 255); nothing for other text.
std::optional<quint8> byteFromText(const QString& text);

}  // namespace quorlix
