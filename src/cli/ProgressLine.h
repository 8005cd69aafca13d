// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ProgressSink.h"

#include <QString>
#include <QTextStream>
#include <QtGlobal>

namespace quorlix {

// A progress line on the terminal, rewritten in place while an image is copied; it is shown only
// where it helps (see wanted) and is gone again once finished.
class ProgressLine final : public ProgressSink {
public:
    // Shown only for an image over 16 MiB and only when standard error is a terminal: a script that
    // reads standard error gets no progress lines.
    static bool wanted(bool errIsTerminal, qint64 total);

    // partCaption stands before the name of each part: "Verifying: " before a bank's label.
    ProgressLine(QTextStream& err, qint64 total, bool shown, const QString& partCaption = {});
    ~ProgressLine() override;
    Q_DISABLE_COPY_MOVE(ProgressLine)

    // done bytes of total are copied; what names the current part. Redraws when the percent changes.
    void update(qint64 done, const QString& what) override;
    // Clears the line, so that a message or the result starts on a clean line.
    void finish();

private:
    QTextStream& m_err;
    qint64 m_total;
    bool m_shown;
    bool m_drawn = false;
    int m_percent = -1;
    QString m_partCaption;
    QString m_what;
};

}  // namespace quorlix
