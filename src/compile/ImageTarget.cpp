// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/ImageTarget.h"

#include "core/FileSystem.h"
#include "core/SafeFileWriter.h"

#include <cerrno>
#include <unistd.h>

namespace quorlix {

namespace {

// Offers two destinations behind the ImageTarget interface: a file handled by SafeFileWriter, and
// an already open descriptor that takes the bytes at once. The file target forwards its calls to
// one writer, which holds all its state, and also serves as its own FileCopier. The base class
// supplies do-nothing defaults, so the stream target overrides only opening, writing and
// committing.
class SaveFileTarget final : public ImageTarget, public FileCopier {
public:
    explicit SaveFileTarget(const QString& path) : m_file(path) {}

    void setProtectedFiles(const QList<ProtectedFile>& files) override { m_file.setProtectedFiles(files); }
    // The writer removes its temporary file when it is destroyed without a commit.
    Result<void> open() override { return m_file.open(); }
    Result<void> reserve(qint64 size) override { return m_file.reserve(size); }
    Result<void> write(const char* data, qint64 size) override { return m_file.write(data, size); }
    Result<void> commit() override { return m_file.commit(); }
    Result<void> stage() override { return m_file.stage(); }
    Result<void> syncData() override
    {
        // The writer gives an error number here, 0 for success, which is turned into the system's
        // words to fit the interface.
        if (const int error = m_file.syncData(); error != 0)
            return unexpected(systemReason(error));
        return {};
    }
    Result<void> restoreOld() override { return m_file.restoreOld(); }
    Result<void> syncPlaced() override { return m_file.syncPlaced(); }
    void releaseOld() override { m_file.releaseOld(); }
    const SafeFileWriter* placedFile() const override { return &m_file; }
    FileCopier* fileCopier() override { return this; }
    Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size) override { return m_file.copyFrom(sourceFd, size); }
    int imageHandle() const override { return m_file.handle(); }

private:
    SafeFileWriter m_file;
};

// Bytes leave with each write, so commit has nothing left to do and a failed compile cannot take
// them back. The descriptor is borrowed: it must stay open while the target is used, and is not
// closed here.
class StreamTarget final : public ImageTarget {
public:
    explicit StreamTarget(int fd) : m_fd(fd) {}

    Result<void> open() override { return {}; }
    Result<void> write(const char* data, qint64 size) override
    {
        // One call may take only part of the bytes. If 1000 of 4096 are taken, the next round
        // offers the remaining 3096 from data + 1000.
        while (size > 0) {
            const ssize_t part = ::write(m_fd, data, std::size_t(size));
            // A signal arrived before any byte was taken, so the same bytes are offered again.
            if (part < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno, so a full device is reported in its place; carrying on
            // could loop forever.
            if (part <= 0)
                return unexpected(systemReason(part < 0 ? errno : ENOSPC));
            data += part;
            size -= part;
        }
        return {};
    }
    Result<void> commit() override { return {}; }

private:
    int m_fd;
};

}  // namespace

void ImageTarget::setProtectedFiles(const QList<ProtectedFile>&)
{
}

Result<void> ImageTarget::reserve(qint64)
{
    return {};
}

// Success by default, so a caller can run the same steps on a target that has nothing to stage.
Result<void> ImageTarget::stage()
{
    return {};
}

Result<void> ImageTarget::syncData()
{
    return {};
}

Result<void> ImageTarget::restoreOld()
{
    return {};
}

Result<void> ImageTarget::syncPlaced()
{
    return {};
}

void ImageTarget::releaseOld()
{
}

const SafeFileWriter* ImageTarget::placedFile() const
{
    return nullptr;
}

char* ImageTarget::lendBlock(qint64)
{
    return nullptr;
}

void ImageTarget::beginPadding()
{
}

// Null tells the caller that the bytes must go through write.
FileCopier* ImageTarget::fileCopier()
{
    return nullptr;
}

std::unique_ptr<ImageTarget> makeSaveFileTarget(const QString& path)
{
    return std::make_unique<SaveFileTarget>(path);
}

std::unique_ptr<ImageTarget> makeStreamTarget(int fd)
{
    return std::make_unique<StreamTarget>(fd);
}

}  // namespace quorlix
