#include "compile/ByteLanes.h"

#include <cstring>
#include <type_traits>
#include <utility>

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
    moveLanes<true>(image.data(), qint64(image.size()), layout, chips.data());
}

void joinLanes(std::span<const char* const> chips, const ByteLayout& layout, std::span<char> image)
{
    moveLanes<false>(image.data(), qint64(image.size()), layout, chips.data());
}

}  // namespace quorlix
