// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/ProgrammerOutput.h"

#include <QRegularExpression>

namespace quorlix {

namespace {

constexpr QChar kEscape = u'\x1b';

}  // namespace

std::optional<int> ProgrammerOutput::feed(QByteArrayView bytes)
{
    m_percentChanged = false;
    const QString text = m_decoder.decode(bytes);
    for (const QChar c : text)
        take(c);
    notePercent();
    return m_percentChanged ? m_percent : std::nullopt;
}

QStringList ProgrammerOutput::lastLines() const
{
    QStringList lines = m_lines;
    if (!m_line.trimmed().isEmpty())
        lines.append(m_line);
    return lines.mid(qMax<qsizetype>(0, lines.size() - kKeptLines));
}

void ProgrammerOutput::take(QChar c)
{
    switch (m_state) {
    case State::Escape:
        m_state = c == u'[' ? State::ControlSequence : State::Text;
        m_parameters.clear();
        return;
    case State::ControlSequence:
        if (c.unicode() < 0x40 || c.unicode() > 0x7e) {
            m_parameters += c;
            return;
        }
        m_state = State::Text;
        if (c == u'K') {
            // Erase in line: to its end (0, the default) or all of it (2).
            if (m_parameters == QLatin1String("2"))
                m_line.clear();
            else if (m_parameters.isEmpty() || m_parameters == QLatin1String("0"))
                m_line.truncate(m_cursor);
        }
        return;
    case State::Text:
        break;
    }
    if (c == kEscape) {
        m_state = State::Escape;
    } else if (c == u'\r') {
        // The line drawn so far is about to be drawn over: its percentage counts even when the new
        // one came in the same chunk.
        notePercent();
        m_cursor = 0;
    } else if (c == u'\n') {
        endLine();
    } else if (c == u'\b') {
        m_cursor = qMax<qsizetype>(0, m_cursor - 1);
    } else if (c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7f)) {
        const QChar shown = c == u'\t' ? u' ' : c;
        if (m_cursor < m_line.size())
            m_line[m_cursor] = shown;
        else
            m_line += shown;
        ++m_cursor;
    }
}

void ProgrammerOutput::endLine()
{
    notePercent();
    m_lines.append(m_line);
    if (m_lines.size() > kKeptLines)
        m_lines.removeFirst();
    m_line.clear();
    m_cursor = 0;
}

void ProgrammerOutput::notePercent()
{
    static const QRegularExpression percent(QStringLiteral("(\\d{1,3})(?:\\.\\d+)?\\s*%"));
    QRegularExpressionMatchIterator matches = percent.globalMatch(m_line);
    std::optional<int> last;
    while (matches.hasNext()) {
        const int value = matches.next().captured(1).toInt();
        if (value <= 100)
            last = value;
    }
    if (last && last != m_percent) {
        m_percent = last;
        m_percentChanged = true;
    }
}

}  // namespace quorlix
