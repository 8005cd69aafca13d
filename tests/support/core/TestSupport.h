// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// What any test may use, widgets or not: the fixtures, temporary folders, files, standard error and
// the destinations a compile refuses. The widget tests' part is WidgetTestSupport.h.

// The tests name the program's types without their namespace.
namespace quorlix {
}
using namespace quorlix;

// Path of a file under tests/fixtures.
QString fixturePath(const QString& relative);

// A temporary folder that takes its whole tree with it when it goes, also the names in it that are
// not valid UTF-8 (which QTemporaryDir itself skips, Qt listing them lossily) and the folders that a
// test made read-only. A test owns one as a member or a local, so it goes also when the test fails.
class TemporaryFolder final : public QTemporaryDir {
public:
    using QTemporaryDir::QTemporaryDir;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

// Takes what the program writes to standard error while it lives, into a file of its own folder,
// and gives it back by text().
class StandardErrorCapture final {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString text() const;

private:
    TemporaryFolder m_folder;
    QString m_file;
    int m_saved = -1;  // the standard error before, restored at the end
};

// Removes the file or folder at path with everything below it, by the bytes of its names; nothing
// when there is none.
void removeTree(const QString& path);

// Writes bytes to dir/name and returns the full path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

// The whole content of a file; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Writes bytes to the file of the byte name in dir, with the system's own calls, so the name need
// not be valid UTF-8, and returns its lossless path (see PathEncoding.h).
QString writeRawFile(const QString& dir, const QByteArray& name, const QByteArray& bytes);
// The whole content of the file of a byte path; empty when it cannot be read.
QByteArray readRawFile(const QByteArray& path);

// A destination that a compile must refuse, made in dir: kind is "pipe", "device", "folder",
// "symlink to a slot file", "hard link to a slot file", "project" or "settings". line is the line of
// the refusal that names it. An empty path when it cannot be made here (a device node needs root).
struct RefusedDestination {
    QString path;
    QString line;
};
RefusedDestination makeRefusedDestination(const QString& kind, const QString& dir, const QString& slotFile,
                                          const QString& project, const QString& settings);
// The rows of the refused destinations, one column "kind".
void addRefusedDestinationRows();

// Adds an AddressSanitizer option ("detect_leaks=0") to what a child program is started with, after
// those it has already: for a child that runs in a way the sanitizer cannot check, under ptrace or
// behind a preloaded library. Programs built without the sanitizer ignore it.
void addAddressSanitizerOption(QProcessEnvironment& environment, const QString& option);
