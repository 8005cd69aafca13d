// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ByteLayout.h"

#include <QtGlobal>

#include <span>

namespace quorlix {

// The one place where the bytes of an image are swapped and spread over byte lanes, and joined back:
// the compile, split and verify all go through it.

// The two bytes of every 16-bit word of an 8-byte word swapped.
constexpr quint64 swapBytePairs(quint64 word)
{
    constexpr quint64 lowBytes = 0x00FF00FF00FF00FFull;
    return ((word & lowBytes) << 8) | ((word >> 8) & lowBytes);
}

// Swaps the two bytes of every 16-bit word of data, whose size is even, in place.
void swapBytePairs(std::span<char> data);

// Spreads image, a whole number of layout.groupSize() rounds, over the chips: chips[c] gets
// image.size() / layout.chips() bytes, chip 0 the lowest lane. The bytes are swapped first where the
// layout says so. image is left as it was.
void splitLanes(std::span<const char> image, const ByteLayout& layout, std::span<char* const> chips);

// The reverse of splitLanes: the image that the chips (each image.size() / layout.chips() bytes, in
// lane order) hold, unswapped where the layout swaps.
void joinLanes(std::span<const char* const> chips, const ByteLayout& layout, std::span<char> image);

}  // namespace quorlix
