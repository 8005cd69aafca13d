// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ScopedOverride.h"
#include "widgets/MessageTypes.h"

#include <QString>

#include <functional>

class QFontMetrics;
class QWidget;

namespace quorlix {

// Every message box of the program goes through here, so that a test can read and answer it.
class MessageBox final {
public:
    // Shows a modal message box over parent and returns the button pressed; closing the box counts
    // as OK, or as No for a question.
    static MessageAnswer show(QWidget* parent, const QString& text, MessageButtons buttons = MessageButtons::Ok,
                              MessageIcon icon = MessageIcon::None, const QString& title = kApplicationTitle);

    // The least width of a box, so that the title bar shows its whole caption beside the frame's
    // icon and buttons (room for kTitleBarRoom lines' heights).
    static constexpr int kTitleBarRoom = 8;
    static int widthForTitle(const QFontMetrics& metrics, const QString& title);

    using Answerer = std::function<MessageAnswer(const MessageRequest&)>;

    // While an instance lives, its answerer takes every message box instead of the screen; the
    // youngest instance answers.
    using ScopedAnswerer = ScopedOverride<MessageBox, Answerer>;
};

}  // namespace quorlix
