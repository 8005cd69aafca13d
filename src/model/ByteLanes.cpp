// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/ByteLanes.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlix {

namespace {

// The direction of a move: from the image to the chips (split) or back (join).
template <bool ToChips>
struct Sides {
    using Image = std::conditional_t<ToChips, const char*, char*>;
    using Chip = std::conditional_t<ToChips, char*, const char*>;
};

// Moves one round after the other between the image and the chips: rounds of Chips x Width bytes in
// the image, Width bytes of each in its chip.
template <int Chips, int Width, bool Swap, bool ToChips>
void moveRounds(typename Sides<ToChips>::Image image, const typename Sides<ToChips>::Chip* chips, qint64 rounds)
{
    for (qint64 round = 0; round < rounds; ++round) {
        const auto group = image + round * Chips * Width;
        for (int chip = 0; chip < Chips; ++chip) {
            const auto lane = chips[chip] + round * Width;
            for (int byte = 0; byte < Width; ++byte) {
                // A swap exchanges neighbours in the image: offset o holds what o ^ 1 held.
                const int at = Swap ? ((chip * Width + byte) ^ 1) : chip * Width + byte;
                if constexpr (ToChips)
                    lane[byte] = group[at];
                else
                    group[at] = lane[byte];
            }
        }
    }
}

template <int Chips, int Width, bool ToChips>
void moveRounds(bool swap, typename Sides<ToChips>::Image image, const typename Sides<ToChips>::Chip* chips,
                qint64 rounds)
{
    if (swap)
        moveRounds<Chips, Width, true, ToChips>(image, chips, rounds);
    else
        moveRounds<Chips, Width, false, ToChips>(image, chips, rounds);
}

#if defined(__SSE2__)
// The split of whole 32-byte pieces of the image, 16 bytes of each lane pair at a time: the compile
// spreads every image it writes, so this is its hot loop. Gives how many image bytes it took.
qint64 splitPieces(const char* image, qint64 size, const ByteLayout& layout, char* const* chips)
{
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const auto store = [](char* at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); };
    const auto swapped = [](__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); };
    // The even and the odd bytes of 32 bytes, 16 each.
    const auto evenBytes = [&](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_and_si128(a, lowBytes), _mm_and_si128(b, lowBytes));
    };
    const auto oddBytes = [](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    };
    const qint64 pieces = size / 64;
    for (qint64 piece = 0; piece < pieces; ++piece) {
        const char* const in = image + piece * 64;
        __m128i v[4] = {load(in), load(in + 16), load(in + 32), load(in + 48)};
        if (layout.byteSwap) {
            for (__m128i& part : v)
                part = swapped(part);
        }
        switch (layout.interleave) {
        case Interleave::TwoByEight:
            store(chips[0] + piece * 32, evenBytes(v[0], v[1]));
            store(chips[0] + piece * 32 + 16, evenBytes(v[2], v[3]));
            store(chips[1] + piece * 32, oddBytes(v[0], v[1]));
            store(chips[1] + piece * 32 + 16, oddBytes(v[2], v[3]));
            break;
        case Interleave::TwoBySixteen: {
            // The even and the odd 16-bit words: sign-extended into 32 bits, then packed back exactly.
            const auto evenWords = [](__m128i a, __m128i b) {
                return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                       _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
            };
            const auto oddWords = [](__m128i a, __m128i b) {
                return _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
            };
            store(chips[0] + piece * 32, evenWords(v[0], v[1]));
            store(chips[0] + piece * 32 + 16, evenWords(v[2], v[3]));
            store(chips[1] + piece * 32, oddWords(v[0], v[1]));
            store(chips[1] + piece * 32 + 16, oddWords(v[2], v[3]));
            break;
        }
        case Interleave::FourByEight: {
            // Bytes 0, 2, 4, ... then split again: 0, 4, ... and 2, 6, ...; the same for the odd ones.
            const __m128i even[2] = {evenBytes(v[0], v[1]), evenBytes(v[2], v[3])};
            const __m128i odd[2] = {oddBytes(v[0], v[1]), oddBytes(v[2], v[3])};
            store(chips[0] + piece * 16, evenBytes(even[0], even[1]));
            store(chips[2] + piece * 16, oddBytes(even[0], even[1]));
            store(chips[1] + piece * 16, evenBytes(odd[0], odd[1]));
            store(chips[3] + piece * 16, oddBytes(odd[0], odd[1]));
            break;
        }
        case Interleave::None:
            return 0;
        }
    }
    return pieces * 64;
}
#endif

template <bool ToChips>
void moveLanes(typename Sides<ToChips>::Image image, qint64 size, const ByteLayout& layout,
               const typename Sides<ToChips>::Chip* chips)
{
    const qint64 rounds = size / (layout.chips() * layout.laneWidth());
    switch (layout.interleave) {
    case Interleave::None: {
        char* to = nullptr;
        if constexpr (ToChips) {
            to = chips[0];
            std::memcpy(to, image, std::size_t(size));
        } else {
            to = image;
            std::memcpy(to, chips[0], std::size_t(size));
        }
        if (layout.byteSwap)
            swapBytePairs({to, std::size_t(size)});
        return;
    }
    case Interleave::TwoByEight:
        return moveRounds<2, 1, ToChips>(layout.byteSwap, image, chips, rounds);
    case Interleave::TwoBySixteen:
        return moveRounds<2, 2, ToChips>(layout.byteSwap, image, chips, rounds);
    case Interleave::FourByEight:
        return moveRounds<4, 1, ToChips>(layout.byteSwap, image, chips, rounds);
    }
}

}  // namespace

void swapBytePairs(std::span<char> data)
{
    const std::size_t words = data.size() / 2;
    char* const bytes = data.data();
    for (std::size_t i = 0; i < words; ++i)
        std::swap(bytes[2 * i], bytes[2 * i + 1]);
}

void splitLanes(std::span<const char> image, const ByteLayout& layout, std::span<char* const> chips)
{
    qint64 done = 0;
#if defined(__SSE2__)
    done = splitPieces(image.data(), qint64(image.size()), layout, chips.data());
#endif
    // The rest, round by round.
    std::vector<char*> rest;
    for (char* const chip : chips)
        rest.push_back(chip + done / layout.chips());
    moveLanes<true>(image.data() + done, qint64(image.size()) - done, layout, rest.data());
}

void joinLanes(std::span<const char* const> chips, const ByteLayout& layout, std::span<char> image)
{
    moveLanes<false>(image.data(), qint64(image.size()), layout, chips.data());
}

}  // namespace quorlix
