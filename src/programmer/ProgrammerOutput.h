// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace quorlix {

// A programmer's output read as a terminal shows it: a carriage return goes back to the line's start,
// a backspace one column back, "ESC [ K" clears the rest of the line, other escape sequences show
// nothing. It keeps the last lines for a report and finds a percentage ("45%", "[READ: 45%]") in the
// line being drawn, as a hint of the progress.
class ProgrammerOutput final {
public:
    static constexpr qsizetype kKeptLines = 20;

    // Takes the next bytes; the percentage they bring, when it is a new one.
    std::optional<int> feed(QByteArrayView bytes);
    // The last kKeptLines lines as they show, the line still being drawn last.
    QStringList lastLines() const;

private:
    enum class State { Text, Escape, ControlSequence };

    void take(QChar c);
    void endLine();
    void notePercent();

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    State m_state = State::Text;
    QString m_parameters;  // of the control sequence being read
    QString m_line;
    qsizetype m_cursor = 0;
    QStringList m_lines;
    std::optional<int> m_percent;
    bool m_percentChanged = false;
};

}  // namespace quorlix
