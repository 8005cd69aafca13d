// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/ByteText.h"

namespace quorlix {

std::optional<quint8> byteFromText(const QString& text)
{
    const QString hexPrefix = QStringLiteral("0x");
    const bool hex = text.startsWith(hexPrefix, Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // toUInt accepts a leading plus, so it is refused here, also after the prefix ("0x+5"). "0xFF"
    // gives 255; "256" and a bare "0x" give nothing.
    if (!ok || value > 255 || digits.startsWith(u'+'))
        return std::nullopt;
    return quint8(value);
}

}  // namespace quorlix
