// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ChipImages.h"

#include "core/FileSystem.h"
#include "model/ByteLanes.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace quorlix {

// Holds every chip image in memory at once, checks them as they are read, interleaves them into
// one buffer and writes that to the anonymous file. The first problem ends the work with a
// CheckFailure describing it.
Result<AnonymousFile, CheckFailure> joinChipImages(const QStringList& chipPaths, Interleave interleave)
{
    const ByteLayout layout{false, interleave};
    if (chipPaths.size() != layout.chips()) {
        CheckFailure failure{CheckFailure::Kind::ChipImageCount};
        failure.layout = layout;
        failure.count = chipPaths.size();
        return unexpected(failure);
    }
    std::vector<QByteArray> chips;
    for (const QString& path : chipPaths) {
        QFile file;
        const auto unreadableImage = [&](CheckFailure::Problem problem, const QString& reason = {}) {
            return unexpected(unreadable(CheckFailure::Role::ChipImage, path, problem, reason));
        };
        if (!isRegularFile(path))
            return unreadableImage(CheckFailure::Problem::MissingOrUnreadable);
        if (const Result<void> opened = openForReading(file, path); !opened)
            return unreadableImage(CheckFailure::Problem::System, opened.error());
        chips.push_back(file.readAll());
        // readAll returns whatever it got even when reading fails, so only error() tells a cut-off
        // image from a complete one.
        if (file.error() != QFileDevice::NoError)
            return unreadableImage(CheckFailure::Problem::System, file.errorString());
        // The first image is compared with itself and passes; it sets the size for the rest.
        if (chips.back().size() != chips.front().size()) {
            CheckFailure failure{CheckFailure::Kind::ChipImageSizes, chipPaths.first()};
            failure.otherPath = path;
            failure.size = chips.front().size();
            failure.otherSize = chips.back().size();
            return unexpected(failure);
        }
    }
    const qint64 chipSize = chips.front().size();
    // With a lane width of 2, an image of 5 bytes is refused; one of 0 bytes passes.
    if (chipSize % layout.laneWidth() != 0) {
        CheckFailure failure{CheckFailure::Kind::ChipImageOddSize};
        failure.size = chipSize;
        failure.layout = layout;
        return unexpected(failure);
    }
    // These point into the buffers of chips, which must stay unchanged until joinLanes returns.
    std::vector<const char*> lanes;
    for (const QByteArray& chip : chips)
        lanes.push_back(chip.constData());
    // The buffer starts uninitialized, so joinLanes has to fill all of it.
    QByteArray image(chipSize * layout.chips(), Qt::Uninitialized);
    joinLanes(lanes, layout, {image.data(), std::size_t(image.size())});
    // Frees the chip images before the write; the pointers in lanes dangle from here on.
    chips.clear();

    Result<AnonymousFile, AnonymousFileFailure> joined = AnonymousFile::create();
    if (!joined) {
        CheckFailure failure{CheckFailure::Kind::TemporaryFileNotCreated};
        failure.reason = joined.error().reason;
        return unexpected(failure);
    }
    // A write may take only part: if 600 of 1000 bytes go, the next asks for 400 from offset 600.
    for (qint64 done = 0; done < image.size();) {
        const ssize_t part = ::write(joined->descriptor(), image.constData() + done, std::size_t(image.size() - done));
        if (part <= 0) {
            CheckFailure failure{CheckFailure::Kind::TemporaryFile};
            failure.reason = systemReason(errno);
            return unexpected(failure);
        }
        done += part;
    }
    ::lseek(joined->descriptor(), 0, SEEK_SET);
    // Moved out because the returned Result has another failure type.
    return std::move(*joined);
}

// Names "a" and "b" give "a+b"; a single name stays as it is.
QString joinedDumpName(const QStringList& chipNames)
{
    return chipNames.join(u'+');
}

}  // namespace quorlix
