// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"

#include "core/PathEncoding.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace quorlix;

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(QUORLIX_FIXTURES)).filePath(relative);
}

namespace {

// Makes every folder below path (path included) open to its owner, so that what it holds can go.
void openFolders(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is left alone and nothing
    // outside the tree has its permissions changed. A missing path ends here too.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return;
    // This comes before the listing, because a folder closed to its owner cannot be read or
    // entered. The other permission bits stay.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        openFolders(entry->path());
}

}  // namespace

// The folders are opened first, since entries cannot be deleted from a folder without write
// permission. A failure only warns, so cleaning up does not end the test run.
void removeTree(const QString& path)
{
    const std::filesystem::path root(encodePath(path).toStdString());
    openFolders(root);
    std::error_code error;
    std::filesystem::remove_all(root, error);
    if (error)
        qWarning("cannot remove the test folder %s: %s", root.c_str(), error.message().c_str());
}

TemporaryFolder::~TemporaryFolder()
{
    // Runs before the destructor of QTemporaryDir, which then finds the folder gone. With
    // auto-remove turned off, the folder stays.
    if (isValid() && autoRemove())
        removeTree(path());
}

// m_folder is declared before m_file, so the folder exists when the file's path is made.
StandardErrorCapture::StandardErrorCapture() : m_file(m_folder.filePath(QStringLiteral("stderr")))
{
    // Text still buffered belongs to the old standard error, so it goes out before the switch.
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    // O_CLOEXEC holds for this descriptor only. The copy that dup2 makes stays open in child
    // programs, so their standard error is captured as well.
    const int file = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_saved < 0 || file < 0 || ::dup2(file, STDERR_FILENO) < 0)
        qFatal("standard error cannot be captured");
    ::close(file);
}

StandardErrorCapture::~StandardErrorCapture()
{
    // Flushed while the descriptor still leads to the file; afterwards the text would go to the
    // restored standard error.
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

// Reads the file from its start each time, so a later call gives the earlier text again with what
// has been added.
QString StandardErrorCapture::text() const
{
    std::fflush(stderr);
    return QString::fromLocal8Bit(readAll(m_file));
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeRawFile(const QString& dir, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(dir) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure.
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close comes before the check of written, so the descriptor is closed also after a failed
    // write, and an error that only close reports is noticed.
    if (fd < 0 || ::close(fd) != 0 || !written)
        qFatal("cannot write the test file %s", path.constData());
    return decodePathBytes(path);
}

QByteArray readRawFile(const QByteArray& path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    // AutoCloseHandle passes the descriptor to file, which closes it on return. When open fails,
    // it has to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

// Each test joins the kind with the call that makes the destination. When the call fails, no later
// kind matches and the empty result at the end is returned.
RefusedDestination makeRefusedDestination(const QString& kind, const QString& dir, const QString& slotFile,
                                          const QString& project, const QString& settings)
{
    // QString(kind) is a copy, since replace changes its string. "hard link to a slot file" gives
    // hard-link-to-a-slot-file.bin.
    const QString path = dir + u'/' + QString(kind).replace(u' ', u'-') + QStringLiteral(".bin");
    const QByteArray bytes = QFile::encodeName(path);
    if (kind == QLatin1String("pipe") && ::mkfifo(bytes.constData(), 0644) == 0)
        return {path, path + QStringLiteral(" is a pipe, not a file.")};
    if (kind == QLatin1String("device") && ::mknod(bytes.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return {path, path + QStringLiteral(" is a device, not a file.")};
    if (kind == QLatin1String("folder") && QDir().mkdir(path))
        return {path, path + QStringLiteral(" is a folder, not a file.")};
    const QString ownInput = QStringLiteral("The compiled BIN file would replace its own input: ");
    // For both links the refusal names the slot file, not the link that was given as the
    // destination.
    if (kind == QLatin1String("symlink to a slot file") && QFile::link(slotFile, path))
        return {path, ownInput + slotFile};
    if (kind == QLatin1String("hard link to a slot file")
        && ::link(QFile::encodeName(slotFile).constData(), bytes.constData()) == 0)
        return {path, ownInput + slotFile};
    // Nothing is made for project and settings: the file passed in is itself the destination.
    if (kind == QLatin1String("project"))
        return {project, ownInput + project};
    if (kind == QLatin1String("settings"))
        return {settings, ownInput + settings};
    return {};
}

void addRefusedDestinationRows()
{
    QTest::addColumn<QString>("kind");
    // The kind is both the row's name and its value. It must match a string in
    // makeRefusedDestination exactly, or that returns an empty path.
    for (const char* kind :
         {"pipe", "device", "folder", "symlink to a slot file", "hard link to a slot file", "project", "settings"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void addAddressSanitizerOption(QProcessEnvironment& environment, const QString& option)
{
    // Options are separated by colons: abort_on_error=1 with detect_leaks=0 added becomes
    // abort_on_error=1:detect_leaks=0. Only the environment passed in changes, not that of the
    // running test.
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), (options.isEmpty() ? QString() : options + u':') + option);
}
