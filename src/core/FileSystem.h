// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include <optional>

class QFile;

namespace quorlix {

// The file and folder questions of the programs, and the plain opening of a file. Paths may separate
// folders with "/" or "\" and may hold names that are not valid UTF-8 (see PathEncoding.h); links are
// followed.

// The system's words for an error number.
QString systemReason(int error);

// What kind of thing a path names.
enum class FileKind { Missing, Regular, Folder, Pipe, Socket, Device, Other };

// The kind of the file at path; Missing also when it cannot be asked.
FileKind fileKindOf(const QString& path);

bool pathExists(const QString& path);
bool isRegularFile(const QString& path);
// True for an existing folder (the root "/" included), false otherwise, also for "".
bool folderExists(const QString& path);
// The length of the file at path, -1 when it cannot be asked.
qint64 fileSize(const QString& path);

// Opens a regular file (or a link to one) for reading and gives its descriptor; else why not: ""
// when nothing stands at the path, "Not a regular file", or the system's reason ("Permission
// denied"). The kind is asked first: a folder, a pipe or a device is never opened, which could wait
// for ever on a pipe or act on a device. A file of the kernel's own file systems (/proc, /sys, ...)
// is not a regular file either: its length says nothing of its content.
Result<int> openRegularFile(const QString& path);

// True when a regular file of that path can be opened for reading (it is closed again at once);
// false for "", a folder, a pipe or device, a missing file or one that cannot be opened.
bool fileExists(const QString& path);

// Whether a file may be written at path: nothing stands there, or a regular file. Else why not:
// "<path> is a folder, not a file." and the like.
Result<void> writableAsFile(const QString& path);

// What tells one existing file from every other: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; nothing when there is none or it cannot be asked.
std::optional<FileIdentity> fileIdentityOf(const QString& path);
// The identity of an open file; nothing when it cannot be asked.
std::optional<FileIdentity> openFileIdentity(int fd);

// True when both paths name one existing file: a second name, a hard link or a symbolic link is caught.
bool isSameFile(const QString& first, const QString& second);

// The path made absolute from the working folder and cleaned of "." and ".." as text, with every
// byte of both kept (QFileInfo would turn bytes that are not UTF-8 into U+FFFD).
QString absolutePathOf(const QString& path);
// The same from a working folder given (workingFolderPath()), for many paths made absolute at once.
QString absolutePathOf(const QString& path, const QString& workingFolder);
// The working folder, every byte kept; "" when it cannot be asked.
QString workingFolderPath();

// Creates the folder; its parent must exist. True when the folder exists afterwards.
bool createFolder(const QString& path);

// Creates every missing folder along path, one level after the other from its first part. A path
// without a separator is one part and creates nothing; a leading "/" makes the first part the root.
// Creation stops at the first folder that cannot be made.
void createFolderPath(const QString& path);

// Raises the limit of open descriptors of this process towards wanted, as far as the system allows,
// and makes room for that many at once; the limit afterwards.
qint64 allowOpenFiles(qint64 wanted);
// Makes room for up to wanted open descriptors at once, within the limit as it stands; the limit.
// Grown one step at a time while threads share it, the table of descriptors would wait for the
// kernel's other processors at every step.
qint64 roomForOpenFiles(qint64 wanted);

// Up to size bytes read once from the descriptor's position, tried again when a signal interrupts
// the read; 0 at the end, else the system's reason.
Result<qint64> readSome(int fd, char* data, qint64 size);

// Writes all of size bytes at offset; else the system's reason.
Result<void> writeAllAt(int fd, const char* data, qint64 size, qint64 offset);

// Opens an existing file of the path for reading, for any name the system can hold; else the
// system's reason.
Result<void> openForReading(QFile& file, const QString& path, QIODevice::OpenMode extra = {});

}  // namespace quorlix
