// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/ByteLayout.h"

#include <array>

namespace quorlix {

namespace {

struct InterleaveName {
    Interleave interleave;
    const char* name;
};

// None has no entry, so its name comes out empty and interleaveFromName never returns it: an empty
// name gives nothing.
constexpr std::array<InterleaveName, 3> kNames{{
    {Interleave::TwoByEight, "2x8"},
    {Interleave::TwoBySixteen, "2x16"},
    {Interleave::FourByEight, "4x8"},
}};

}  // namespace

QString interleaveName(Interleave interleave)
{
    for (const InterleaveName& entry : kNames) {
        if (entry.interleave == interleave)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<Interleave> interleaveFromName(QStringView name)
{
    for (const InterleaveName& entry : kNames) {
        if (name == QLatin1String(entry.name))
            return entry.interleave;
    }
    return std::nullopt;
}

int ByteLayout::chips() const
{
    switch (interleave) {
    case Interleave::None:
        return 1;
    case Interleave::TwoByEight:
    case Interleave::TwoBySixteen:
        return 2;
    case Interleave::FourByEight:
        return 4;
    }
    return 1;
}

int ByteLayout::laneWidth() const
{
    return interleave == Interleave::TwoBySixteen ? 2 : 1;
}

int ByteLayout::groupSize() const
{
    // A swap works on 16-bit words, so even one chip needs pairs then.
    const int round = chips() * laneWidth();
    // Only a single chip has a round of 1, which a swap raises to 2; 2x8 already has 2 x 1 = 2,
    // and 2x16 and 4x8 have 4.
    return byteSwap && round < 2 ? 2 : round;
}

QString chipImagePath(const QString& path, int chip, int chips)
{
    if (chips <= 1)
        return path;
    // Without a separator both searches give -1, so the name starts at 0.
    const qsizetype nameStart = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    // This may find a dot in a folder's name. In "a.b/rom" the dot is at 1 and the name starts at
    // 4, so the number goes at the end: "a.b/rom-1". With several dots the last one counts:
    // "rom.v2.bin" becomes "rom.v2-1.bin".
    const qsizetype dot = path.lastIndexOf(u'.');
    // A name's leading dot (".rom") starts no extension.
    const qsizetype cut = dot > nameStart ? dot : path.size();
    return path.left(cut) + u'-' + QString::number(chip) + path.mid(cut);
}

}  // namespace quorlix
