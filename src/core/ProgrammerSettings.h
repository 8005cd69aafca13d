// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace pugi {
class xml_document;
}

namespace quorlix {

// The commands a programmer of the settings may have; write and read are required.
enum class ProgrammerAction { Blank, Write, Verify, Read };

// The element name of an action in settings.xml: "write", "read", "verify", "blank".
QString actionElementName(ProgrammerAction action);

// The placeholders a command's arguments may hold, each replaced inside its own argument.
inline const QString kImagePlaceholder = QStringLiteral("{image}");
inline const QString kDumpPlaceholder = QStringLiteral("{dump}");
inline const QString kDevicePlaceholder = QStringLiteral("{device}");
inline const QString kSizePlaceholder = QStringLiteral("{size}");

// Why a programmer of the settings cannot be used. Each face words it, naming the programmer.
struct ProgrammerFault {
    enum class Kind {
        NoName,              // the programmer element has no name attribute
        MissingCommand,      // no write or no read element
        EmptyProgram,        // the command has no program to run
        UnknownPlaceholder,  // "{...}" that is not a placeholder of this command
        MissingPlaceholder,  // a write without {image}, a read without {dump}
        BadWatchdog,         // a watchdog that is no number of seconds above 0
    };
    Kind kind = Kind::NoName;
    ProgrammerAction action = ProgrammerAction::Write;
    QString text;  // the placeholder, or the watchdog's value

    bool operator==(const ProgrammerFault&) const = default;
};

// One programmer: the argument vector of each of its commands, as written (placeholders kept).
struct Programmer {
    QString name;
    QStringList write;
    QStringList read;
    QStringList verify;  // optional: empty when not given
    QStringList blank;   // optional: empty when not given
    // A programmer that prints nothing for this long is stopped.
    std::chrono::seconds watchdog{600};
    std::optional<ProgrammerFault> fault;  // set when it cannot be used

    const QStringList& command(ProgrammerAction action) const;
    void setCommand(ProgrammerAction action, const QStringList& arguments);
};

// What a mode tells the programmer: the chip's name for it and in how many equal parts (adapter
// positions) the image is written and read.
struct ModeChip {
    qint16 modeId = 0;
    QString device;  // "" when the mode names none
    qint32 passes = 1;
    std::optional<QString> badPasses;  // the passes text when it is no whole number of 1 or more
};

// The programmers of settings.xml and what each mode tells them. Projects never carry either.
struct ProgrammerSettings {
    QList<Programmer> programmers;  // in settings order
    QList<ModeChip> chips;          // one per epromMode element, in settings order

    // The programmer of that name; the first without a name given; nullptr when there is none.
    const Programmer* find(const QString& name) const;
    // What the first mode of that id tells; a mode without any says one pass and no device.
    ModeChip chipOf(qint16 modeId) const;
};

// The argument vector of a command line, split as QProcess::splitCommand splits it (blanks separate,
// double quotes group); never a shell's expansion.
QStringList splitProgrammerCommand(const QString& line);

// Reads the optional programmers element and the device and passes of every epromMode element.
ProgrammerSettings readProgrammerSettings(const pugi::xml_document& document);

}  // namespace quorlix
