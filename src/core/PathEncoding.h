// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace quorlix {

// File names are bytes and need not be valid UTF-8. These turn them into text and back without loss:
// valid UTF-8 decodes as usual, and each byte that is not part of valid UTF-8 becomes the lone code
// unit U+DC80 + byte, which the encoder turns back into that byte. Every open, stat and listing of a
// path goes through encodePath, so a listed, dragged, loaded or saved path still names its file.
QString decodePathBytes(QByteArrayView bytes);
// A program's command line as text, each argument decoded as a path is: file names keep their bytes.
QStringList decodeArguments(int argc, char** argv);
QByteArray encodePath(const QString& path);

// Whether a code unit of a decoded path stands for a byte that is not part of valid UTF-8, and how
// that byte is shown to a reader: "\x" and two upper-case hex digits ("\xFE").
bool isRawByte(QChar unit);
QString rawByteText(QChar unit);

// The bytes the system opens for a path as the user, the settings and the projects write it ("\" is a
// separator too). A path in the working folder that is too long for the system as an absolute path
// comes back relative to the working folder.
QByteArray systemPath(const QString& path);

}  // namespace quorlix
