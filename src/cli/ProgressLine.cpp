// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/ProgressLine.h"

#include "report/Report.h"

namespace quorlix {

namespace {

// Shows how far a copy has got as a percentage rewritten in place: update redraws the line only
// when the percent or the caption changes, and finish, also run by the destructor, erases it. A
// total of exactly 16 MiB still gets no line.
constexpr qint64 kProgressThreshold = 16 * 1024 * 1024;
// Carriage return and "erase to the end of the line".
const QString kClearLine = QStringLiteral("\r\x1b[K");

}  // namespace

bool ProgressLine::wanted(bool errIsTerminal, qint64 total)
{
    return errIsTerminal && total > kProgressThreshold;
}

ProgressLine::ProgressLine(QTextStream& err, qint64 total, bool shown, const QString& partCaption)
    : m_err(err), m_total(total), m_shown(shown), m_partCaption(partCaption)
{
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::update(qint64 done, const QString& what)
{
    if (!m_shown || m_total <= 0)
        return;
    // Rounded down and held within 0 to 100: 199 of 200 bytes shows 99%.
    const int percent = int(qBound(qint64(0), done * 100 / m_total, qint64(100)));
    if (percent == m_percent && what == m_what)
        return;
    m_percent = percent;
    m_what = what;
    m_err << kClearLine << terminalText(m_partCaption + what) << QStringLiteral("  %1%").arg(percent);
    m_err.flush();
    m_drawn = true;
}

void ProgressLine::finish()
{
    // A repeated call, such as the destructor's after an explicit finish, writes nothing.
    if (!m_drawn)
        return;
    m_err << kClearLine;
    m_err.flush();
    m_drawn = false;
    m_percent = -1;
    m_what.clear();
}

}  // namespace quorlix
