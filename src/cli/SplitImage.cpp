#include "cli/SplitImage.h"

#include "chip/Report.h"
#include "cli/CliMessages.h"
#include "compile/ByteLanes.h"
#include "compile/CompileMessages.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "core/PathText.h"
#include "core/SafeFileWriter.h"
#include "slots/SlotLayout.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace quorlix {

namespace {

constexpr qint64 kBlockSize = 256 * 1024;
// Labels are short; a long one is cut so that the name stays well within file-name limits.
constexpr qsizetype kMaxLabelLength = 64;

QString safeLabel(const QString& label)
{
    QString safe;
    for (const QChar c : label.left(kMaxLabelLength))
        safe += c.isLetterOrNumber() || QStringLiteral("-_.+").contains(c) ? c : QChar(u'_');
    return safe;
}

// Whether anything, a link that leads nowhere included, has the name.
bool nameTaken(const QString& path)
{
    struct stat details;
    return ::lstat(systemPath(path).constData(), &details) == 0;
}

const QString kNothingWritten = QStringLiteral("\nNothing was written.");

}  // namespace

QString bankFileName(qsizetype index, qsizetype count, const QString& label)
{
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
    const QStringList labels = switchLabels(mode.switchDisplay);
    QStringList existing;
    for (qsizetype i = 0; i < mode.binCount; ++i) {
        const QString label = labels.value(i);
        const QString path = QDir(folder).filePath(bankFileName(i, mode.binCount, label));
        // A bank never replaces the image it comes from, nor anything that is not a file.
        for (const QString& named : sourceList) {
            if (isSameFile(path, imagePath) || isSameFile(path, named))
                return unexpected(QStringLiteral("The bank file ") + quoted(path)
                                  + QStringLiteral(" would replace the image it is split from: ") + quoted(named) + u'.'
                                  + kNothingWritten);
        }
        if (const Result<void> writable = writableAsFile(path); !writable)
            return unexpected(writable.error() + kNothingWritten);
        if (!force && nameTaken(path))
            existing.append(QStringLiteral("The file ") + quoted(path) + QStringLiteral(" exists already."));
        outcome.banks.append({label, path, {}});
    }
    if (!existing.isEmpty())
        return unexpected(existing.join(u'\n') + kNothingWritten
                          + QStringLiteral("  Give --force to replace existing files."));

    Checksum bankSum;
    BackgroundSha1 imageSha1;
    std::vector<char> block(std::size_t(qMin(kBlockSize, qMax<qint64>(bankSize, 1))));
    // The swapped bytes of a block: the block itself stays as read while the image's SHA-1 runs on it.
    std::vector<char> swapped(byteSwap ? block.size() : 0);
    qint64 done = 0;
    qsizetype committed = 0;
    // A failure part-way leaves the banks written before it; the message says so.
    const auto stopped = [&committed](const QString& message) {
        return unexpected(committed == 0
                              ? message
                              : message + QStringLiteral("\nThe first %1 bank files were written.").arg(committed));
    };
    const auto unwritten = [&stopped](const QString& path, const QString& reason) {
        return stopped(QStringLiteral("Cannot write the bank file ") + quoted(path) + QStringLiteral(": ") + reason);
    };
    for (SplitBank& bank : outcome.banks) {
        SafeFileWriter out(bank.path);
        out.setProtectedFiles(sources);
        if (const Result<void> opened = out.open(); !opened)
            return stopped(QStringLiteral("Cannot create the bank file ") + quoted(bank.path) + QStringLiteral(": ")
                           + opened.error());
        if (const Result<void> reserved = out.reserve(bankSize); !reserved)
            return unwritten(bank.path, reserved.error());
        const QString what = QStringLiteral("Writing: ") + fileNameOf(bank.path);
        for (qint64 left = bankSize; left > 0;) {
            const qint64 wanted = qMin(qint64(block.size()), left);
            qint64 read = 0;
            // Whole blocks, so that no 16-bit word is cut between two of them.
            while (read < wanted) {
                const qint64 part = image.read(block.data() + read, wanted - read);
                if (part <= 0)
                    return stopped(
                        cannotReadText(theImage, imagePath, part < 0 ? image.errorString() : becameShorterReason()));
                read += part;
            }
            // The image's SHA-1 runs beside the bank's write and checksums.
            imageSha1.start(block.data(), read);
            const char* bytes = block.data();
            if (byteSwap) {
                std::copy_n(block.data(), read, swapped.data());
                swapBytePairs({swapped.data(), std::size_t(read)});
                bytes = swapped.data();
            }
            const Result<void> written = out.write(bytes, read);
            if (written)
                bankSum.add(bytes, read);
            imageSha1.wait();
            if (!written)
                return unwritten(bank.path, written.error());
            left -= read;
            done += read;
            progress.update(done, what);
        }
        if (const Result<void> replaced = out.commit(); !replaced)
            return unwritten(bank.path, replaced.error());
        ++committed;
        bank.sum = bankSum.takeResult();
        outcome.image.crc32 = combineCrc32(outcome.image.crc32, bank.sum.crc32, bank.sum.size);
        outcome.image.bytes.add(bank.sum.bytes, done - bank.sum.size);
    }
    outcome.image.size = done;
    outcome.image.sha1 = imageSha1.takeResult();
    return outcome;
}

}  // namespace quorlix
