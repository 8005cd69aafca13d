// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// How a board reads an image: as one chip, or as several chips side by side on a wider bus, each
// holding one byte lane. 2x8: two 8-bit chips on a 16-bit bus; 2x16: two 16-bit chips on a 32-bit bus;
// 4x8: four 8-bit chips on a 32-bit bus.
enum class Interleave { None, TwoByEight, TwoBySixteen, FourByEight };

// The names the settings and the command line use: "2x8", "2x16", "4x8"; "" for None.
QString interleaveName(Interleave interleave);
// The interleave of a name; nothing for a name that is none of them.
std::optional<Interleave> interleaveFromName(QStringView name);

// How the bytes of an image are laid out on the chips: the two bytes of every 16-bit word swapped
// or not, then spread over the lanes of the interleave (swap first, then split).
struct ByteLayout {
    bool byteSwap = false;
    Interleave interleave = Interleave::None;

    // How many chip images the image becomes.
    int chips() const;
    // The bytes each chip takes in turn: 1, or 2 for 16-bit chips.
    int laneWidth() const;
    // The bytes of one round over all chips: a slot size must be a multiple of it.
    int groupSize() const;
    // Whether the bytes are written as they come, to one image.
    bool isPlain() const { return !byteSwap && interleave == Interleave::None; }

    friend bool operator==(const ByteLayout&, const ByteLayout&) = default;
};

// The image of chip (1 = the lowest lane) of chips, beside path: "rom.bin" gives "rom-1.bin", "rom"
// gives "rom-1". One chip keeps path as it is.
QString chipImagePath(const QString& path, int chip, int chips);

}  // namespace quorlix
