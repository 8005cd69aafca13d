// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

class QIODevice;

namespace quorlix {

// Cuts a Logiqx DAT, as it is read, into pieces of whole children of its datafile element, so that
// each piece can be parsed alone and dropped: a large list is never held whole. It understands only
// the plain shape of such lists (a prologue of a declaration, comments and a DOCTYPE without an
// internal subset, then the datafile element, then blanks) and gives up on anything else, which the
// caller then reads as one document.
class DatPieces final {
public:
    explicit DatPieces(QIODevice& file) : m_file(file) {}

    // Everything up to and with the datafile start tag; nothing when the file does not start so.
    std::optional<QByteArray> prologue();
    // The next children of the datafile element, about 1 MiB of them (and what lies between them);
    // nothing when the rest is not of the plain shape. After the last piece, ended() holds.
    std::optional<QByteArray> next();
    bool ended() const { return m_ended; }

private:
    bool readMore();
    // Whether the buffer holds size bytes, reading on as needed.
    bool has(qsizetype size);
    bool startsWith(qsizetype at, std::string_view text);
    // Where text begins at or after from, reading on as needed; -1 when the file ends first.
    qsizetype find(std::string_view text, qsizetype from);
    // The '>' that ends the tag starting at from, quoted values skipped; -1 when there is none.
    qsizetype tagEnd(qsizetype from);
    // The end of the comment, processing instruction or CDATA section at at, -1 when unterminated, 0
    // when there is none there.
    qsizetype skipSpecial(qsizetype at);
    QByteArray take(qsizetype size);

    QIODevice& m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_depth = 1;
    bool m_ended = false;
};

}  // namespace quorlix
