// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/DatPieces.h"

#include <QIODevice>

#include <algorithm>

namespace quorlix {

namespace {

// Splits a DAT by following tags, quotes and nesting depth alone, without checking names or
// attributes. prologue must run first: it takes the datafile start tag off the buffer, which is
// what makes the initial depth of 1 true for next. Positions are offsets into m_buffer, which
// readMore extends at the back and take cuts at the front, so an offset found before a take no
// longer holds after it.
constexpr qint64 kBlockSize = 4 * 1024 * 1024;
constexpr qsizetype kPieceSize = 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool DatPieces::readMore()
{
    const QByteArray block = m_file.read(kBlockSize);
    m_buffer.append(block);
    return !block.isEmpty();
}

bool DatPieces::has(qsizetype size)
{
    while (m_buffer.size() < size) {
        if (!readMore())
            return false;
    }
    return true;
}

bool DatPieces::startsWith(qsizetype at, std::string_view text)
{
    return has(at + qsizetype(text.size())) && std::string_view(m_buffer.constData() + at, text.size()) == text;
}

qsizetype DatPieces::find(std::string_view text, qsizetype from)
{
    for (;;) {
        const qsizetype found = m_buffer.indexOf(QByteArrayView(text.data(), qsizetype(text.size())), from);
        if (found >= 0)
            return found;
        // The last bytes are searched again after a read, as the text may be split between two
        // blocks: for "-->" and 100 bytes in the buffer, the search resumes at 98.
        from = std::max(from, m_buffer.size() - qsizetype(text.size()) + 1);
        if (!readMore())
            return -1;
    }
}

qsizetype DatPieces::tagEnd(qsizetype from)
{
    char quote = 0;
    for (qsizetype i = from + 1;; ++i) {
        if (i == m_buffer.size() && !readMore())
            return -1;
        const char c = m_buffer.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            // A '<' outside quotes cannot stand inside a tag, so the shape is not the plain one.
            return -1;
        }
    }
}

qsizetype DatPieces::skipSpecial(qsizetype at)
{
    for (const auto& [start, end] :
         {std::pair<std::string_view, std::string_view>{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
        if (startsWith(at, start)) {
            // Starts after the opening text, so that the dashes of "<!--" are not taken as part of
            // its "-->".
            const qsizetype found = find(end, at + qsizetype(start.size()));
            return found < 0 ? -1 : found + qsizetype(end.size());
        }
    }
    return 0;
}

QByteArray DatPieces::take(qsizetype size)
{
    QByteArray piece = m_buffer.left(size);
    m_buffer.remove(0, size);
    m_pos = 0;
    return piece;
}

std::optional<QByteArray> DatPieces::prologue()
{
    qsizetype at = startsWith(0, "\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (has(at + 1) && isBlank(m_buffer.at(at)))
            ++at;
        if (startsWith(at, "<?") || startsWith(at, "<!--")) {
            at = skipSpecial(at);
        } else if (startsWith(at, "<!DOCTYPE")) {
            const qsizetype end = tagEnd(at);
            const qsizetype subset = m_buffer.indexOf('[', at);
            // Only a '[' before the closing '>' opens an internal subset; a later one belongs to
            // the content.
            if (end < 0 || (subset >= 0 && subset < end))
                return std::nullopt;
            at = end + 1;
        } else if (startsWith(at, "<datafile") && has(at + 10)
                   && (m_buffer.at(at + 9) == '>' || isBlank(m_buffer.at(at + 9)))) {
            const qsizetype end = tagEnd(at);
            // An empty-element datafile has no end tag to bring the depth to 0.
            if (end < 0 || m_buffer.at(end - 1) == '/')
                return std::nullopt;
            return take(end + 1);
        } else {
            return std::nullopt;
        }
        if (at < 0)
            return std::nullopt;
    }
}

std::optional<QByteArray> DatPieces::next()
{
    for (;;) {
        const qsizetype open = find("<", m_pos);
        if (open < 0)
            return std::nullopt;
        qsizetype end = skipSpecial(open);
        if (end == 0) {
            if (startsWith(open, "<!"))
                return std::nullopt;
            const bool closing = startsWith(open, "</");
            const qsizetype close = tagEnd(open);
            if (close < 0)
                return std::nullopt;
            end = close + 1;
            // A tag ending in "/>" opens and closes at once, so it leaves the depth as it is.
            if (closing)
                --m_depth;
            else if (m_buffer.at(close - 1) != '/')
                ++m_depth;
        }
        if (end < 0)
            return std::nullopt;
        m_pos = end;
        if (m_depth == 0) {
            // The datafile element has ended: only blanks may follow.
            while (readMore()) {
            }
            if (!std::all_of(m_buffer.cbegin() + end, m_buffer.cend(), isBlank))
                return std::nullopt;
            m_ended = true;
            // Leaves out the end tag, so this piece holds children only and may be empty.
            return m_buffer.left(open);
        }
        // Cuts only between children of datafile, so one larger than kPieceSize stays whole and
        // makes a longer piece.
        if (m_depth == 1 && m_pos >= kPieceSize)
            return take(m_pos);
    }
}

}  // namespace quorlix
