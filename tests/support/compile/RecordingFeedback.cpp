// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "RecordingFeedback.h"

#include "report/CompileTexts.h"
#include "ui/CompileMessages.h"

// The question is recorded before it is answered, so it is in messages also when the queue is
// empty and the folder is refused.
bool RecordingFeedback::confirmCreateFolder(const QString& folder)
{
    messages.append({createFolderQuestion(folder), MessageButtons::YesNo, MessageIcon::None});
    return !answers.isEmpty() && answers.takeFirst() == MessageAnswer::Yes;
}

void RecordingFeedback::prepareBars(qint32 fileBarMax, qint32 totalBarMax)
{
    fileMax = fileBarMax;
    totalMax = totalBarMax;
}

void RecordingFeedback::setAddingFile(const QString& fileName)
{
    const QString caption = addingCaption(fileName);
    captions.append(caption);
    // The caption is in the list before the hook runs, so the hook can look at captions. Calling
    // an empty std::function would throw, hence the test.
    if (onCaption)
        onCaption(caption);
}

bool RecordingFeedback::record(const Result<CompileReport, CompileFailure>& compiled)
{
    if (compiled)
        return true;
    // Some failures may have no message; they add nothing to messages but still return false.
    if (const std::optional<MessageRequest> message = compileFailureMessage(compiled.error()))
        messages.append({message->text, message->buttons, message->icon});
    return false;
}

QStringList RecordingFeedback::texts() const
{
    QStringList all;
    for (const Shown& shown : messages)
        all.append(shown.text);
    return all;
}
