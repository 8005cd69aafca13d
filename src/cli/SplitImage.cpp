// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/SplitImage.h"

#include "chip/ChecksumPipeline.h"
#include "cli/CliMessages.h"
#include "compile/SlotFileSums.h"
#include "core/BankOrder.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "core/PathText.h"
#include "core/SafeFileBatch.h"
#include "model/ByteLanes.h"
#include "report/CheckFailureText.h"
#include "report/Report.h"
#include "report/SetStateText.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

namespace {

// Labels are short; a long one is cut so that the name stays well within file-name limits.
constexpr qsizetype kMaxLabelLength = 64;

// Cuts before it replaces, so the result has at most 64 characters. A slash becomes an underscore
// too, which keeps a label from naming another folder.
QString safeLabel(const QString& label)
{
    QString safe;
    for (const QChar c : label.left(kMaxLabelLength))
        safe += c.isLetterOrNumber() || QStringLiteral("-_.+").contains(c) ? c : QChar(u'_');
    return safe;
}

// What a bank's name leads to now, asked once (a split of many banks asks for each).
struct BankName {
    std::optional<FileIdentity> identity;  // the file it leads to, links followed
    bool regularOrMissing = true;          // a link that leads nowhere counts as missing
    bool taken = false;                    // anything, a link that leads nowhere included, has the name
};

// Whether the name is taken is asked only where it matters (without --force).
BankName bankNameNow(const QString& path, bool askTaken)
{
    const QByteArray name = systemPath(path);
    struct stat details;
    BankName found;
    if (::stat(name.constData(), &details) == 0) {
        found.identity = FileIdentity{quint64(details.st_dev), quint64(details.st_ino)};
        found.regularOrMissing = S_ISREG(details.st_mode);
        found.taken = true;
    } else if (askTaken) {
        found.taken = ::lstat(name.constData(), &details) == 0;
    }
    return found;
}

const QString kNothingWritten = QStringLiteral("\nNothing was written.");

}  // namespace

QString bankFileName(qsizetype index, qsizetype count, const QString& label)
{
    // The width follows the highest index, not the count: 100 banks end at 99 and need two digits,
    // 101 banks end at 100 and need three. Below that the minimum of two applies.
    const int width = qMax(2, int(QString::number(qMax<qsizetype>(count - 1, 0)).size()));
    const QString number = QStringLiteral("%1").arg(index, width, 10, QLatin1Char('0'));
    const QString safe = safeLabel(label);
    return (safe.isEmpty() ? number : number + u'-' + safe) + QStringLiteral(".bin");
}

Result<SplitOutcome> splitImage(const QString& imagePath, const EPROMMode& mode, const QString& outputDir, bool force,
                                bool byteSwap, ProgressLine& progress, const QStringList& sourcePaths)
{
    const QStringList sourceList = sourcePaths.isEmpty() ? QStringList{imagePath} : sourcePaths;
    const QString& source = sourceList.first();
    const QString theImage = QStringLiteral("the image ");
    if (mode.binCount <= 0 || mode.binFileSize < 0)
        return unexpected(QStringLiteral("EPROM mode %1 has no banks to split into.").arg(mode.id));
    if (byteSwap && mode.binFileSize % 2 != 0)
        return unexpected(slotSizeNotInLayoutText(mode.binFileSize, {true, Interleave::None}));
    if (!fileExists(imagePath))
        return unexpected(cannotReadText(theImage, imagePath, missingOrUnreadableReason()));

    QFile image;
    if (const Result<void> opened = openForReading(image, imagePath, QIODevice::Unbuffered); !opened)
        return unexpected(cannotReadText(theImage, imagePath, opened.error()));
    const qint64 bankSize = mode.binFileSize;
    const qint64 expected = qint64(mode.binCount) * bankSize;
    if (image.size() != expected)
        return unexpected(QStringLiteral("The image %1 is %2 bytes long, but EPROM mode %3 needs %4 x %5 = %6 bytes.")
                              .arg(quoted(imagePath))
                              .arg(image.size())
                              .arg(mode.id)
                              .arg(mode.binCount)
                              .arg(bankSize)
                              .arg(expected));

    const QString folder = FileSystemService::platformPath(outputDir);
    createFolderPath(folder + u'/');
    if (!folderExists(folder))
        return unexpected(QStringLiteral("Cannot create the folder ") + quoted(outputDir) + u'.');

    // The image's identity now (and that of the load file it was read from), which every bank is
    // compared with again at its own write.
    QList<ProtectedFile> sources;
    if (const std::optional<FileIdentity> identity = openFileIdentity(image.handle()))
        sources.append({*identity, quoted(source)});
    for (const QString& named : sourceList) {
        const std::optional<FileIdentity> identity = fileIdentityOf(named);
        if (identity && std::none_of(sources.begin(), sources.end(), [&](const ProtectedFile& file) {
                return file.identity == *identity;
            }))
            sources.append({*identity, quoted(named)});
    }

    SplitOutcome outcome;
    const QStringList labels = inBankOrder(mode, switchLabels(mode.switchDisplay));
    QStringList existing;
    for (qsizetype i = 0; i < mode.binCount; ++i) {
        const QString label = labels.value(i);
        const QString path = QDir(folder).filePath(bankFileName(i, mode.binCount, label));
        // A bank never replaces the image it comes from, nor anything that is not a file.
        const BankName now = bankNameNow(path, !force);
        const std::optional<FileIdentity>& replaced = now.identity;
        const auto same = std::find_if(sources.cbegin(), sources.cend(), [&](const ProtectedFile& file) {
            return replaced && file.identity == *replaced;
        });
        if (same != sources.cend())
            return unexpected(QStringLiteral("The bank file ") + quoted(path)
                              + QStringLiteral(" would replace the image it is split from: ") + same->name + u'.'
                              + kNothingWritten);
        if (const Result<void> writable = now.regularOrMissing ? Result<void>() : writableAsFile(path); !writable)
            return unexpected(writable.error() + kNothingWritten);
        if (!force && now.taken)
            existing.append(QStringLiteral("The file ") + quoted(path) + QStringLiteral(" exists already."));
        outcome.banks.append({label, path, {}});
    }
    if (!existing.isEmpty())
        return unexpected(existing.join(u'\n') + kNothingWritten
                          + QStringLiteral("  Give --force to replace existing files."));

    // Every bank goes to its temporary file, copied from the image by the kernel (or, byte-swapped,
    // through here); the checksum workers sum the banks as written. Only when all are complete and on
    // the disk does the batch put them in place, all together or none.
    QStringList paths;
    for (const SplitBank& bank : std::as_const(outcome.banks))
        paths.append(bank.path);
    SafeFileBatch batch(paths);
    batch.setProtectedFiles(sources);
    batch.setOrigin({SetOrigin::Kind::Split, source});
    const auto failed = [&outcome](const QString& what, qsizetype index, const QString& reason) {
        return unexpected(what + quoted(outcome.banks[index].path) + QStringLiteral(": ") + reason + kNothingWritten);
    };
    const QString cannotWrite = QStringLiteral("Cannot write the bank file ");
    if (const Result<void, SafeFileBatch::Failure> opened = batch.open(); !opened)
        return failed(QStringLiteral("Cannot create the bank file "), opened.error().index, opened.error().reason);
    // The banks' sums are read from the image from the start, beside everything else; byte-swapped
    // banks are summed as written.
    std::unique_ptr<SlotFileSums> imageSums;
    std::optional<ChecksumPipeline> swappedSums;
    if (byteSwap) {
        swappedSums.emplace(bankSize);
    } else {
        // Read through a descriptor of the image's own, as long as the name still leads to it.
        const std::optional<FileIdentity> identity = openFileIdentity(image.handle());
        auto file = std::make_shared<SlotFile>(imagePath);
        if (!file->isOpen() || openFileIdentity(file->handle()) != identity)
            file.reset();
        std::vector<CopiedFile> banks;
        for (qsizetype i = 0; i < batch.size(); ++i)
            banks.push_back({imagePath, bankSize, identity, file, i * bankSize});
        imageSums = std::make_unique<SlotFileSums>(std::move(banks));
    }
    // Byte-swapped banks: the image's sums are those of the image as read (its SHA-1 beside the swapped
    // writes), not of the swapped banks.
    BackgroundSha1 imageSha1;
    ChecksumResult imageRead;
    std::vector<char> block(byteSwap ? std::size_t(qMin(ChecksumPipeline::kBlockSize, qMax<qint64>(bankSize, 1))) : 0);
    std::vector<char> swapped(block.size());
    qint64 done = 0;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        SafeFileWriter& out = batch.file(i);
        if (const Result<void> reserved = out.reserve(bankSize); !reserved)
            return failed(cannotWrite, i, reserved.error());
        const QString what = QStringLiteral("Writing: ") + fileNameOf(outcome.banks[i].path);
        for (qint64 copied = 0; copied < bankSize;) {
            qint64 part = 0;
            if (byteSwap) {
                // Whole blocks, so that no 16-bit word is cut between two of them.
                const qint64 wanted = qMin(qint64(block.size()), bankSize - copied);
                while (part < wanted) {
                    const qint64 read = image.read(block.data() + part, wanted - part);
                    if (read <= 0)
                        return unexpected(
                            cannotReadText(theImage, imagePath, read < 0 ? image.errorString() : becameShorterReason())
                            + kNothingWritten);
                    part += read;
                }
                imageSha1.start(block.data(), part);
                imageRead.crc32 = addToCrc32(imageRead.crc32, block.data(), part);
                imageRead.bytes.add(block.data(), part, imageRead.size);
                imageRead.size += part;
                std::copy_n(block.data(), part, swapped.data());
                swapBytePairs({swapped.data(), std::size_t(part)});
                const Result<void> written = out.write(swapped.data(), part);
                imageSha1.wait();
                if (!written)
                    return failed(cannotWrite, i, written.error());
                swappedSums->add(swapped.data(), part);
            } else {
                const Result<qint64, CopyFailure> copiedNow = out.copyFrom(image.handle(), bankSize - copied);
                if (!copiedNow) {
                    if (copiedNow.error().side == CopyFailure::Side::Source)
                        return unexpected(cannotReadText(theImage, imagePath, copiedNow.error().reason)
                                          + kNothingWritten);
                    return failed(cannotWrite, i, copiedNow.error().reason);
                }
                part = *copiedNow;
                if (part == 0)
                    return unexpected(cannotReadText(theImage, imagePath, becameShorterReason()) + kNothingWritten);
            }
            copied += part;
            done += part;
            progress.update(done, what);
        }
    }
    ChecksumPipeline::Sums found;
    if (byteSwap) {
        found = swappedSums->finish(batch.size());
        if (found.readError != 0)
            return unexpected(QStringLiteral("The written banks could not be read back for their checksums: ")
                              + systemReason(found.readError) + kNothingWritten);
    }
    if (const Result<void, SafeFileBatch::Failure> committed = batch.commit(); !committed) {
        const SafeFileBatch::Failure& failure = committed.error();
        if (failure.left)
            return unexpected(cannotWrite + quoted(outcome.banks[failure.index].path) + QStringLiteral(": ")
                              + failure.reason + u'\n' + setStateText(*failure.left, QStringLiteral("\n")));
        return failed(cannotWrite, failure.index, failure.reason);
    }
    if (imageSums) {
        // The old banks are freed while the sums of the image finish.
        found = imageSums->finish();
        if (found.readError != 0)
            return unexpected(QStringLiteral("The banks are written, but the image could not be read again for their "
                                             "checksums: ")
                              + systemReason(found.readError));
    }
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        const ChecksumResult& bank = found.slotSums[i];
        outcome.banks[i].sum = bank;
        outcome.image.crc32 = combineCrc32(outcome.image.crc32, bank.crc32, bank.size);
        outcome.image.bytes.add(bank.bytes, outcome.image.size);
        outcome.image.size += bank.size;
    }
    if (byteSwap) {
        imageRead.sha1 = imageSha1.takeResult();
        outcome.image = imageRead;
    } else {
        outcome.image.sha1 = found.imageSha1;
    }
    return outcome;
}

}  // namespace quorlix
