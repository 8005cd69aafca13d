// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ByteLayout.h"
#include "core/SetState.h"
#include "model/CompileSlot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// Everything a compile reads, taken once at its start.
struct CompileRequest {
    qint16 binCount = 0;
    qint32 binFileSize = 0;
    QList<CompileSlot> slotFiles;  // slot 0 first; entries from binCount on are not compiled
    QString destination;           // as typed: a path, or a file name for the compilation folder
    QString compilationPath;
    QString programFolder;  // what "%APP" stands for
    // Further files the image must never replace besides the slot files: the settings file, the
    // project being compiled.
    QStringList protectedInputs;
    // When set, a slot file shorter than binFileSize is taken and filled up with this byte; a
    // longer one is still refused. Unset, the size must be exact.
    std::optional<quint8> padByte;
    // When set (in the place of padByte), a slot file shorter than binFileSize whose size divides it
    // is repeated to fill the bank; another short one is refused.
    bool repeatShortFiles = false;
    // The image goes to a stream that the image target writes to (standard output), not to a file:
    // destination only names it, and no file is checked or replaced.
    bool streamed = false;
    // The bytes swapped and spread over chips as the image is written: with several chips, one
    // image per chip beside the destination ("rom.bin" gives "rom-1.bin", "rom-2.bin", ...).
    ByteLayout layout;
};

// Why a compile ended without an image.
enum class CompileFailureKind {
    NoMode,               // no EPROM mode was selected
    SlotFileMissing,      // a slot is empty, or its file is missing or cannot be read
    SlotFileWrongSize,    // a slot file is not binFileSize bytes long (nor shorter, with a padding byte)
    SlotSizeNotInLayout,  // binFileSize is not a whole number of the layout's rounds (odd, for a swap)
    NoDestination,        // no image was named
    DestinationNotAFile,  // a folder, a pipe, a device or the like stands at the destination
    DestinationIsInput,   // the destination is one of the compile's own inputs
    FolderDeclined,       // the destination's folder is missing, and it was not to be created
    FolderNotCreated,     // the destination's folder could not be created
    ImageNotCreated,      // the image file could not be started
    ImageNotWritten,      // the image file did not take the bytes
    ImageNotReplaced,     // the complete image could not take the place of the earlier file
};

// What ended a compile, for each program to word in its own way.
struct CompileFailure {
    CompileFailureKind kind = CompileFailureKind::NoMode;
    // What it concerns: the slot's file, the destination, the missing folder, or the input the image
    // would replace.
    QString path;
    // The system's words, or what stands at the destination; "" where the kind tells all (for a slot
    // file that is missing: no file stands at its path).
    QString reason;
    QString switchPosition;  // for a slot file: the slot's label
    qint32 binFileSize = 0;  // for a slot file: the size it must have; the slot size that does not fit the layout
    QString written;         // for a slot file: the slot's text as written, path tags unexpanded
    qint64 fileSize = -1;    // for a slot file of the wrong size: the size it has
    // For a slot file that is missing or cannot be read: this slot, then every later slot with no
    // file at its path, in slot order.
    QList<CompileSlot> missingSlots = {};
    // For a slot file shorter than binFileSize refused by a fill by repetition: its size does not divide it.
    bool notADivisor = false;
    ByteLayout layout = {};  // for a slot size that does not fit: the layout it does not fit
    // For chip images that could not all be put back after a failure: where each stands.
    std::optional<SetState> setLeft = {};
};

// What a compile that wrote its image tells.
struct CompileReport {
    QList<qint64> paddedBytes;  // for each slot, the bytes the padding byte (or the repeats) filled in
};

}  // namespace quorlix
