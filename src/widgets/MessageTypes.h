// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

namespace quorlix {

// The buttons, icons and answers of a message, as the program's logic asks its questions.
inline const QString kApplicationTitle = QStringLiteral("Quorlix");

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Critical, Exclamation, Information };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

}  // namespace quorlix
