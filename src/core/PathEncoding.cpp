// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/PathEncoding.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace quorlix {

namespace {

// Turns the bytes of file names into text and back without losing one. Decoding measures one UTF-8
// sequence at a time and, where there is none, escapes a single byte as a lone low surrogate
// counted from this base; encoding maps the same range back to bytes. The functions that recognise
// and print an escaped byte use the same base and the same 0x80 offset, so all of them have to
// change together. systemPath builds on the encoder and adds separator conversion and a way round
// the length limit.
constexpr char16_t kEscapeBase = 0xDC80;

// The length of the valid UTF-8 sequence at the start of bytes, 0 when it is not one.
qsizetype validSequence(QByteArrayView bytes, char32_t& codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // The view must not be empty: this byte is read before any check of the size.
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        // Continuation bytes (0x80 to 0xBF) cannot lead, 0xC0 and 0xC1 could only start overlong
        // forms, and 0xF5 and up would pass U+10FFFF.
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // For C3 A9 the lead leaves 0x03, and (0x03 << 6) | 0x29 gives U+00E9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are no valid UTF-8.
    if (codePoint < min || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

// Does not check for surrogates: encodePath sorts them out before it calls this.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

QString decodePathBytes(QByteArrayView bytes)
{
    QString text;
    // Enough for any input: no sequence gives more code units than it has bytes.
    text.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t codePoint = 0;
        const qsizetype length = validSequence(bytes, codePoint);
        if (length == 0) {
            // Bytes below 0x80 are always valid, so the result stays within U+DC80 to U+DCFF: 0xFE
            // becomes U+DCFE. Only this one byte is dropped, so that valid text right behind it
            // still decodes.
            text.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes.front()) - 0x80)));
            bytes = bytes.sliced(1);
            continue;
        }
        if (codePoint < 0x10000) {
            text.append(QChar(char16_t(codePoint)));
        } else {
            text.append(QChar(QChar::highSurrogate(codePoint)));
            text.append(QChar(QChar::lowSurrogate(codePoint)));
        }
        bytes = bytes.sliced(length);
    }
    return text;
}

QStringList decodeArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodePathBytes(argv[i]));
    return arguments;
}

QByteArray encodePath(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // A pair has to be recognised before the escape range is tested, because its low half may
        // lie in that range: U+10080 is D800 DC80, and its second unit is no escaped 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x00 && unit <= kEscapeBase + 0x7F) {
            out.append(char(unit - kEscapeBase + 0x80));  // an escaped byte goes back as it was
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, 0xFFFD);  // no decoded name holds such a unit
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Sees one unit only, and the low half of a real surrogate pair can fall in this range too, so the
// caller has to rule out a pair.
bool isRawByte(QChar unit)
{
    return unit.unicode() >= kEscapeBase && unit.unicode() <= kEscapeBase + 0x7F;
}

QString rawByteText(QChar unit)
{
    return QStringLiteral("\\x") + QString::number(unit.unicode() - kEscapeBase + 0x80, 16).toUpper();
}

QByteArray systemPath(const QString& path)
{
    QString converted = path;
    const QByteArray bytes = encodePath(converted.replace(u'\\', u'/'));
    // PATH_MAX counts the closing null, so only paths of up to PATH_MAX - 1 bytes fit.
    if (bytes.size() < PATH_MAX || !bytes.startsWith('/'))
        return bytes;
    // The system takes no absolute path this long, but the working folder may lie deeper than that:
    // a path in it is opened from it, as a relative one.
    char* const folder = ::getcwd(nullptr, 0);
    if (!folder)
        return bytes;
    // Only a view of the buffer, which therefore is freed after the last comparison.
    const QByteArrayView workingFolder(folder);
    QByteArray relative = bytes;
    // Once equality is ruled out, a path that starts with the folder is longer than it, so the
    // byte behind the prefix exists. That byte must be a slash, or "/work2/a" would count as lying
    // in "/work". A path outside the folder stays absolute.
    if (bytes == workingFolder)
        relative = ".";
    else if (bytes.startsWith(workingFolder) && bytes.at(workingFolder.size()) == '/')
        relative = bytes.mid(workingFolder.size() + 1);
    std::free(folder);
    return relative;
}

}  // namespace quorlix
