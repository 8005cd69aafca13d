// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ByteLayout.h"
#include "core/EPROMMode.h"
#include "model/SlotFile.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// Why a check of a chip's files (a verify, a blank check, the join of chip images, the reading of a
// hash list) could not run, with what it concerns, for each program to word in its own way.
struct CheckFailure {
    enum class Kind {
        NoBanksToVerify,          // mode has no banks
        NoBanksToCheck,           // the same, for a blank check
        Unreadable,               // the file at path (of role) cannot be read: problem, the system's words in reason
        DumpSize,                 // the dump at path is size bytes, not mode's; fittingMode has that size
        SlotFile,                 // a slot's file is missing or of the wrong size: slot
        SlotSizeNotInLayout,      // mode's slot size is not a whole number of layout's rounds
        Cancelled,                // the user stopped it
        ChipImageCount,           // layout takes another number of chip images than count
        ChipImageSizes,           // the chip images at path and otherPath are size and otherSize bytes
        ChipImageOddSize,         // the chip images are size bytes, not whole words of layout
        TemporaryFileNotCreated,  // no file for the joined image could be made: reason
        TemporaryFile,            // the joined image could not be written: reason
        DatNotXml,                // the hash list at path is not well-formed XML: reason, at line and column
        DatUndeclaredEntity,      // the hash list at path uses the entity reason, declared nowhere, at line and column
        DatNoDatafile,            // the hash list at path has no datafile element
        DatRom,                   // a rom (romName, of game gameName, at line) of the hash list at path: datFault
    };
    // What an unreadable file is.
    enum class Role { File, Dump, ChipImage, DatFile };
    // Why it cannot be read.
    enum class Problem { System, NotAFile, NoSuchFile, MissingOrUnreadable, BecameShorter };
    // What is wrong with a rom of a hash list.
    enum class DatFault {
        GameWithoutName,
        NoName,
        NoSize,
        SizeNotACount,  // not decimal digits
        NoCrc,
        CrcNotHex,
        Sha1NotHex,
    };

    CheckFailure() = default;
    explicit CheckFailure(Kind kind, const QString& path = {}) : kind(kind), path(path) {}

    Kind kind = Kind::Cancelled;
    QString path;
    Role role = Role::File;
    Problem problem = Problem::System;
    QString reason;  // the system's words, or the parser's
    qint64 size = 0;
    QString otherPath;
    qint64 otherSize = 0;
    EPROMMode mode;
    std::optional<EPROMMode> fittingMode;
    ByteLayout layout;
    qsizetype count = 0;
    SlotFailure slot;
    qint64 line = 0;  // 1-based, in the file at path
    qint64 column = 0;
    QString romName;
    QString gameName;
    DatFault datFault = DatFault::NoName;
};

// A file of that role that cannot be read, for that problem; reason with the system's words.
CheckFailure unreadable(CheckFailure::Role role, const QString& path, CheckFailure::Problem problem,
                        const QString& reason = {});
// A file of that role, named name, that is not a regular file at path: whether anything stands there.
CheckFailure notARegularFile(CheckFailure::Role role, const QString& name, const QString& path);

}  // namespace quorlix
