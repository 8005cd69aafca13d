// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/Sha1Blocks.h"

#include <cpuid.h>
#include <immintrin.h>
#include <utility>

namespace quorlix {

bool sha1BlocksAvailable()
{
    // Asked of CPUID itself (leaf 1: SSE4.1, leaf 7: SHA), as clang 14 knows no "sha" for
    // __builtin_cpu_supports.
    static const bool available = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1))
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
    }();
    return available;
}

namespace {

// Four rounds of a block: group g of the twenty, rounds 4g to 4g+3. The message words of the block
// come in four registers, each next one computed from the four before it while the rounds run; the
// fifth state word alternates between two registers. Steps that compute words no later group uses
// (in the first and last groups) are harmless and keep every group alike.
template <int Group>
__attribute__((target("sha,sse4.1"), always_inline)) inline void rounds(__m128i& abcd, __m128i (&e)[2],
                                                                        __m128i (&message)[4],
                                                                        const unsigned char* block)
{
    constexpr int k = Group % 4;
    __m128i& current = e[Group % 2];
    __m128i& other = e[(Group + 1) % 2];
    if constexpr (Group < 4) {
        // The words arrive big-endian, the first one in the highest lane.
        const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
        message[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k)), reverse);
    }
    if constexpr (Group == 0)
        current = _mm_add_epi32(current, message[k]);
    else
        current = _mm_sha1nexte_epu32(current, message[k]);
    other = abcd;
    message[(k + 1) % 4] = _mm_sha1msg2_epu32(message[(k + 1) % 4], message[k]);
    abcd = _mm_sha1rnds4_epu32(abcd, current, Group / 5);
    message[(k + 3) % 4] = _mm_sha1msg1_epu32(message[(k + 3) % 4], message[k]);
    message[(k + 2) % 4] = _mm_xor_si128(message[(k + 2) % 4], message[k]);
}

template <int... Groups>
__attribute__((target("sha,sse4.1"), always_inline)) inline void block(__m128i& abcd, __m128i (&e)[2],
                                                                       const unsigned char* data,
                                                                       std::integer_sequence<int, Groups...>)
{
    __m128i message[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    (rounds<Groups>(abcd, e, message, data), ...);
}

}  // namespace

__attribute__((target("sha,sse4.1"))) void sha1Blocks(quint32 state[5], const unsigned char* data, qsizetype count)
{
    // A, B, C, D with A in the highest lane; E in the highest lane of its own register.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (; count > 0; --count, data += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        __m128i e[2] = {e0, _mm_setzero_si128()};
        block(abcd, e, data, std::make_integer_sequence<int, 20>());
        // After the last group the fifth word is in e[0]: it gets the word from before the block.
        e0 = _mm_sha1nexte_epu32(e[0], eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = quint32(_mm_extract_epi32(e0, 3));
}

}  // namespace quorlix
