// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystem.h"
#include "core/Result.h"
#include "model/CompileSlot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// A slot file opened for reading, once for its check or its copy: only a regular file (or a link to
// one) is opened, so a folder, a pipe or a device is never opened at all, as fileExists asks. The
// path may separate folders with "/" or "\".
class SlotFile final {
public:
    explicit SlotFile(const QString& path);
    ~SlotFile();
    SlotFile(const SlotFile&) = delete;
    SlotFile& operator=(const SlotFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    // Why the file could not be opened: "" when there is none, else the reason.
    const QString& failure() const { return m_failure; }
    // The file's length now, -1 when it cannot be asked.
    qint64 size() const;
    // Up to size bytes from the current position, fewer only at the end; else the system's reason.
    Result<qint64> read(char* data, qint64 size);

private:
    int m_fd = -1;
    QString m_failure;
};

// What the check of a slot file found: that it could be opened, its length and which file it is;
// the file itself, still open, where the descriptors allow, so that its copy needs no second open.
struct SlotCheck {
    bool opened = false;
    qint64 size = -1;
    std::optional<FileIdentity> identity;
    QString failure;  // why it could not be opened; "" when it was, or when there is no file
    std::shared_ptr<SlotFile> file;

    // The file checked while the path still leads to it; else (also beyond the descriptors kept
    // open) the path opened again.
    std::shared_ptr<SlotFile> takeFile(const QString& path);
};

// Opens each file of paths as a slot file and asks its length and identity, with one fstat; the
// results in the order of paths. The first files stay open, as many as the limit of descriptors
// leaves room for (it is not raised); the others are closed again. Many files are checked a few at a time side by side:
// each check is a handful of system calls, and they wait on nothing of each other.
std::vector<SlotCheck> checkSlotFiles(const QStringList& paths);

// Why a slot's file cannot be taken: it is missing or cannot be opened, or it has the wrong size.
struct SlotFailure {
    enum class Kind { Missing, WrongSize };
    Kind kind = Kind::Missing;
    CompileSlot slot;
    qint32 binFileSize = 0;  // the size the file must have
    // The system's words for a file that is there but cannot be opened; "" when no file stands at
    // its path.
    QString reason;
    qint64 fileSize = -1;  // for the wrong size: the size it has
    // For a file shorter than binFileSize refused by a fill by repetition: its size does not divide it.
    bool notADivisor = false;
    // For a missing file: this slot, then every later slot with no file at its path, in slot order.
    QList<CompileSlot> missingSlots = {};
};

// The check of the slots of a compile or a verify, in slot order: each file must open and be
// binFileSize bytes long, or shorter when a padding byte fills it up or (repeatShortFiles) when its
// size divides binFileSize. What the files' checks found, or the failure of the first slot in order
// that fails.
Result<std::vector<SlotCheck>, SlotFailure> checkSlots(const QList<CompileSlot>& slotFiles, qint32 binFileSize,
                                                       std::optional<quint8> padByte = std::nullopt,
                                                       bool repeatShortFiles = false);

}  // namespace quorlix
