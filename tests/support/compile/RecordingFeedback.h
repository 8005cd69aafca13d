// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileEngine.h"
#include "widgets/MessageTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

using namespace quorlix;

// Records what a compile shows, in the window's words, and answers its question from a queue (No
// once it is empty).
class RecordingFeedback final : public CompileFeedback {
public:
    struct Shown {
        QString text;
        MessageButtons buttons;
        MessageIcon icon;
    };

    bool confirmCreateFolder(const QString& folder) override;
    void prepareBars(qint32 fileBarMax, qint32 totalBarMax) override;
    void setAddingFile(const QString& fileName) override;
    void setFileBarValue(qint32 value) override { fileValues.append(value); }
    void setTotalBarValue(qint32 value) override { totalValues.append(value); }
    void processEvents() override { ++eventRuns; }

    // Records the message a failed compile ends with, as the window shows it; true when the compile
    // wrote its image.
    bool record(const Result<CompileReport, CompileFailure>& compiled);

    QStringList texts() const;

    QList<MessageAnswer> answers;
    std::function<void(const QString&)> onCaption;  // runs where the compile lets events run
    QList<Shown> messages;
    QStringList captions;
    QList<qint32> fileValues;
    QList<qint32> totalValues;
    qint32 fileMax = -1;
    qint32 totalMax = -1;
    int eventRuns = 0;
};
