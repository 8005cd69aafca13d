// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quorlix {

// What the placeholders of a programmer's command stand for in one run.
struct PlaceholderValues {
    QString image;    // the file the programmer writes to the chip
    QString dump;     // the file the programmer reads the chip into
    QString device;   // the chip's name for the programmer
    qint64 size = 0;  // the bytes written or read in this run
};

// The command's arguments with each placeholder replaced inside its own argument: a value never
// splits an argument nor joins two, whatever it holds.
QStringList expandedArguments(const QStringList& command, const PlaceholderValues& values);

// Whether any argument of the command holds the placeholder.
bool usesPlaceholder(const QStringList& command, const QString& placeholder);

// The arguments as one line a POSIX shell reads back as the same arguments: each one that holds
// anything but letters, digits and "@%+=:,./_-" in single quotes.
QString shellQuoted(const QStringList& arguments);

}  // namespace quorlix
