// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ChipImages.h"

#include "chip/ChipMessages.h"
#include "chip/Report.h"
#include "compile/ByteLanes.h"
#include "core/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace quorlix {

Result<AnonymousFile> joinChipImages(const QStringList& chipPaths, Interleave interleave)
{
    const ByteLayout layout{false, interleave};
    if (chipPaths.size() != layout.chips())
        return unexpected(QStringLiteral("The %1 interleave takes %2 chip images, not %3.")
                              .arg(interleaveName(interleave))
                              .arg(layout.chips())
                              .arg(chipPaths.size()));
    std::vector<QByteArray> chips;
    for (const QString& path : chipPaths) {
        QFile file;
        const QString what = QStringLiteral("the chip image ");
        if (!isRegularFile(path))
            return unexpected(cannotReadText(what, path, missingOrUnreadableReason()));
        if (const Result<void> opened = openForReading(file, path); !opened)
            return unexpected(cannotReadText(what, path, opened.error()));
        chips.push_back(file.readAll());
        if (file.error() != QFileDevice::NoError)
            return unexpected(cannotReadText(what, path, file.errorString()));
        if (chips.back().size() != chips.front().size())
            return unexpected(QStringLiteral("The chip images %1 and %2 differ in size: %3 and %4 bytes.")
                                  .arg(quoted(chipPaths.first()), quoted(path))
                                  .arg(chips.front().size())
                                  .arg(chips.back().size()));
    }
    const qint64 chipSize = chips.front().size();
    if (chipSize % layout.laneWidth() != 0)
        return unexpected(QStringLiteral("The chip images are %1 bytes long: the %2 interleave needs 16-bit words.")
                              .arg(chipSize)
                              .arg(interleaveName(interleave)));
    std::vector<const char*> lanes;
    for (const QByteArray& chip : chips)
        lanes.push_back(chip.constData());
    QByteArray image(chipSize * layout.chips(), Qt::Uninitialized);
    joinLanes(lanes, layout, {image.data(), std::size_t(image.size())});
    chips.clear();

    Result<AnonymousFile> joined = AnonymousFile::create();
    if (!joined)
        return joined;
    for (qint64 done = 0; done < image.size();) {
        const ssize_t part = ::write(joined->descriptor(), image.constData() + done, std::size_t(image.size() - done));
        if (part <= 0)
            return unexpected(QStringLiteral("Cannot write a temporary file: ") + systemReason(errno));
        done += part;
    }
    ::lseek(joined->descriptor(), 0, SEEK_SET);
    return joined;
}

QString joinedDumpName(const QStringList& chipNames)
{
    return chipNames.join(u'+');
}

}  // namespace quorlix
