// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/CompileEngine.h"

#include "compile/ProgressPercent.h"
#include "compile/RepeatFill.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathMappings.h"
#include "core/PathText.h"
#include "model/SlotFile.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorlix {

namespace {

// Slot files are copied in blocks of this size; the memory a compile needs does not grow with the image.
constexpr qint64 kBlockSize = 256 * 1024;
// While a large file is copied, pending events run at about this interval (milliseconds), so the
// bars move and the window stays responsive.
constexpr qint64 kEventInterval = 25;

// The slots the compile reads, binCount of them: a mode with more slots than the request holds has
// empty ones at its end.
QList<CompileSlot> compiledSlots(const CompileRequest& request)
{
    QList<CompileSlot> slotFiles = request.slotFiles.mid(0, qMax<qsizetype>(request.binCount, 0));
    slotFiles.resize(qMax<qsizetype>(request.binCount, 0));
    return slotFiles;
}

// The image path a destination text stands for, "%APP" replaced; "" for an empty text.
QString destinationPath(const QString& text, const QString& compilationPath, const QString& programFolder)
{
    if (containsPathSeparator(text))
        return replaceAppTag(text, programFolder);
    if (text.isEmpty())
        return {};
    return replaceAppTag(compilationPath + u'/' + text, programFolder);
}

// The images a compile writes: the destination, or one per chip beside it.
QStringList imagesOf(const QString& destination, const ByteLayout& layout)
{
    QStringList images;
    for (int chip = 1; chip <= layout.chips(); ++chip)
        images.append(chipImagePath(destination, chip, layout.chips()));
    return images;
}

Unexpected<CompileFailure> failure(CompileFailureKind kind, const QString& path = {}, const QString& reason = {})
{
    return unexpected(CompileFailure{kind, path, reason, {}, 0, {}});
}

// Where the image stands when its commit failed and its earlier file could not be put back either;
// nothing otherwise.
std::optional<SetState> earlierNotPutBack(const SafeFileWriter* image)
{
    if (!image || image->keptEarlierFile().isEmpty())
        return std::nullopt;
    return setStateAfterPutBack({image}, {false}, image->earlierPutBackByNextWrite());
}

// Passes a bar's values on only when the percent the bar paints changes.
class BarFeed final {
public:
    explicit BarFeed(qint32 max) : m_max(max) {}

    bool changes(qint32 value)
    {
        const qint32 percent = progressPercent(value, 0, m_max);
        if (m_percent == percent)
            return false;
        m_percent = percent;
        return true;
    }

    void painted(qint32 value) { m_percent = progressPercent(value, 0, m_max); }

private:
    qint32 m_max;
    qint32 m_percent = std::numeric_limits<qint32>::min();  // no percent yet: percents are 16-bit
};

}  // namespace

CompileFailure compileFailure(const SlotFailure& failure)
{
    const bool missing = failure.kind == SlotFailure::Kind::Missing;
    const CompileSlot& slot = failure.slot;
    return {missing ? CompileFailureKind::SlotFileMissing : CompileFailureKind::SlotFileWrongSize,
            slot.binFile,
            failure.reason,
            slot.switchPosition,
            failure.binFileSize,
            slot.written,
            failure.fileSize,
            failure.missingSlots,
            failure.notADivisor};
}

CompileEngine::CompileEngine(CompileFeedback& feedback, ImageTargetFactory openTarget, LayoutTap tap)
    : m_feedback(feedback), m_openTarget(std::move(openTarget)), m_tap(std::move(tap))
{
}

Result<CompileReport, CompileFailure> CompileEngine::compile(const CompileRequest& request)
{
    if (request.binCount <= 0)
        return failure(CompileFailureKind::NoMode);
    if (request.binFileSize % request.layout.groupSize() != 0) {
        CompileFailure failure{CompileFailureKind::SlotSizeNotInLayout, {}, {}, {}, request.binFileSize, {}};
        failure.layout = request.layout;
        return unexpected(failure);
    }
    const QList<CompileSlot> slotFiles = compiledSlots(request);
    Result<std::vector<SlotCheck>, SlotFailure> checked =
        checkSlots(slotFiles, request.binFileSize, request.padByte, request.repeatShortFiles);
    if (!checked)
        return unexpected(compileFailure(checked.error()));
    if (request.streamed)
        return writeImage(request, slotFiles, *checked, request.destination, {});
    const QString destination = destinationPath(request.destination, request.compilationPath, request.programFolder);
    if (destination.isEmpty())
        return failure(CompileFailureKind::NoDestination);
    const QList<ProtectedFile> inputs = inputsOf(slotFiles, *checked, request.protectedInputs);
    if (const Result<void, CompileFailure> allowed = destinationAllowed(imagesOf(destination, request.layout), inputs);
        !allowed)
        return unexpected(allowed.error());
    if (const Result<void, CompileFailure> ready = destinationFolderReady(destination); !ready)
        return unexpected(ready.error());
    return writeImage(request, slotFiles, *checked, destination, inputs);
}

QList<ProtectedFile> CompileEngine::inputsOf(const QList<CompileSlot>& slotFiles, const std::vector<SlotCheck>& checked,
                                             const QStringList& protectedInputs)
{
    QList<ProtectedFile> inputs;
    for (qsizetype i = 0; i < slotFiles.size(); ++i) {
        if (const std::optional<FileIdentity>& identity = checked[std::size_t(i)].identity)
            inputs.append({*identity, slotFiles[i].binFile});
    }
    for (const QString& input : protectedInputs) {
        if (const std::optional<FileIdentity> identity = fileIdentityOf(input))
            inputs.append({*identity, input});
    }
    return inputs;
}

Result<void, CompileFailure> CompileEngine::destinationAllowed(const QStringList& images,
                                                               const QList<ProtectedFile>& inputs)
{
    for (const QString& destination : images) {
        if (const Result<void> writable = writableAsFile(destination); !writable)
            return failure(CompileFailureKind::DestinationNotAFile, destination, writable.error());
        // A destination that does not exist yet replaces nothing; the image's writer compares it with
        // the inputs again where it puts the image in place.
        const std::optional<FileIdentity> replaced = fileIdentityOf(destination);
        if (!replaced)
            continue;
        for (const ProtectedFile& input : inputs) {
            if (input.identity == *replaced)
                return failure(CompileFailureKind::DestinationIsInput, input.name);
        }
    }
    return {};
}

std::unique_ptr<ImageTarget> CompileEngine::openImages(const CompileRequest& request, const QString& destination,
                                                       const LaneTarget*& lanes)
{
    lanes = nullptr;
    const QStringList images = imagesOf(destination, request.layout);
    if (request.layout.isPlain())
        return m_openTarget(images.first());
    std::vector<ChipTarget> chips;
    for (const QString& image : images)
        chips.push_back({image, m_openTarget(image)});
    auto laidOut = std::make_unique<LaneTarget>(request.layout, std::move(chips));
    laidOut->setOrigin({SetOrigin::Kind::Compile, destination});
    lanes = laidOut.get();
    return m_tap ? m_tap(std::move(laidOut)) : std::move(laidOut);
}

Result<void, CompileFailure> CompileEngine::destinationFolderReady(const QString& destination)
{
    QString folder = parentFolderOf(destination);
    // A file directly under the root has the root as its folder.
    if (folder.isEmpty() && isPathSeparator(destination.front()))
        folder = QStringLiteral("/");
    if (folderExists(folder))
        return {};
    if (!m_feedback.confirmCreateFolder(folder))
        return failure(CompileFailureKind::FolderDeclined, folder);
    createFolderPath(folder);
    if (folderExists(folder))
        return {};
    return failure(CompileFailureKind::FolderNotCreated, folder);
}

Result<CompileReport, CompileFailure> CompileEngine::writeImage(const CompileRequest& request,
                                                                const QList<CompileSlot>& slotFiles,
                                                                std::vector<SlotCheck>& checked,
                                                                const QString& destination,
                                                                const QList<ProtectedFile>& inputs)
{
    // The image goes to a temporary file that replaces the old image only once it is complete; an
    // early return drops the temporary file and leaves the old image as it was. The same for each
    // chip's image, which all take their places together.
    const LaneTarget* lanes = nullptr;
    const std::unique_ptr<ImageTarget> target = openImages(request, destination, lanes);
    // A failure names the chip image it happened to.
    const auto failed = [&](CompileFailureKind kind, const QString& reason) {
        return failure(kind, lanes && !lanes->failedPath().isEmpty() ? lanes->failedPath() : destination, reason);
    };
    target->setProtectedFiles(inputs);
    // Slot files that fill their slots whole can be read for other work from now on, beside the
    // image's reservation and copy.
    if (std::all_of(checked.begin(), checked.end(),
                    [&](const SlotCheck& file) { return file.size == request.binFileSize; })) {
        std::vector<CopiedFile> copied;
        for (qsizetype i = 0; i < request.binCount; ++i) {
            const SlotCheck& file = checked[std::size_t(i)];
            copied.push_back({slotFiles[i].path, file.size, file.identity, file.file});
        }
        target->willCopy(copied);
    }
    if (const Result<void> opened = target->open(); !opened)
        return failed(CompileFailureKind::ImageNotCreated, opened.error());
    if (const Result<void> reserved = target->reserve(qint64(request.binCount) * request.binFileSize); !reserved)
        return failed(CompileFailureKind::ImageNotWritten, reserved.error());

    m_feedback.prepareBars(request.binFileSize, request.binCount - 1);
    BarFeed totalBar(request.binCount - 1);
    std::vector<char> block(std::size_t(qMin(kBlockSize, qint64(request.binFileSize) + 1)));
    CompileReport report;
    for (qsizetype i = 0; i < request.binCount; ++i) {
        const Result<qint64, CompileFailure> padded =
            copySlot(request, slotFiles[i], checked[std::size_t(i)], *target, destination, block);
        if (!padded) {
            CompileFailure stopped = padded.error();
            if (stopped.kind == CompileFailureKind::ImageNotWritten && lanes && !lanes->failedPath().isEmpty())
                stopped.path = lanes->failedPath();
            return unexpected(stopped);
        }
        report.paddedBytes.append(*padded);
        const qint32 total = qint32(i);
        if (totalBar.changes(total) || i == request.binCount - 1)
            m_feedback.setTotalBarValue(total);
    }

    if (const Result<void> committed = target->commit(); !committed) {
        CompileFailure stopped = failed(CompileFailureKind::ImageNotReplaced, committed.error()).error();
        stopped.setLeft = lanes ? lanes->setLeft() : earlierNotPutBack(target->placedFile());
        return unexpected(stopped);
    }
    return report;
}

Result<qint64, CompileFailure> CompileEngine::copySlot(const CompileRequest& request, const CompileSlot& slot,
                                                       SlotCheck& checked, ImageTarget& target,
                                                       const QString& destination, std::vector<char>& block)
{
    const qint64 expected = request.binFileSize;
    BarFeed fileBar(request.binFileSize);
    m_feedback.setFileBarValue(0);
    fileBar.painted(0);
    m_feedback.setAddingFile(fileNameOf(slot.binFile));
    m_feedback.processEvents();
    QElapsedTimer sinceEvents;
    sinceEvents.start();

    // A file that cannot be read now, or that gives more or fewer bytes than its check found, ends
    // the compile as the checks would have: padding fills up only what the check found short.
    const auto missing = [&](const QString& reason) {
        return unexpected(compileFailure(SlotFailure{SlotFailure::Kind::Missing, slot, request.binFileSize, reason}));
    };
    const auto wrongSize = [&](qint64 size) {
        return unexpected(
            compileFailure(SlotFailure{SlotFailure::Kind::WrongSize, slot, request.binFileSize, {}, size}));
    };
    const auto unwritten = [&](const QString& reason) {
        return failure(CompileFailureKind::ImageNotWritten, destination, reason);
    };
    const qint64 checkedSize = checked.size;
    const std::shared_ptr<SlotFile> file = checked.takeFile(slot.path);
    SlotFile& source = *file;
    if (!source.isOpen())
        return missing(source.failure());
    qint64 copied = 0;
    // A target that can take the bytes straight from the file gets them copied by the kernel; one
    // that works on written blocks after write returns lends the blocks to read into.
    FileCopier* const copier = target.fileCopier();
    for (;;) {
        // At most one byte past the checked end tells a longer file without reading it all; that
        // byte reaches only the image that the refusal below drops.
        const qint64 wanted = qMin(qint64(block.size()), checkedSize + 1 - copied);
        qint64 read = 0;
        if (copier) {
            const Result<qint64, CopyFailure> copiedNow = copier->copyFrom(source.handle(), wanted);
            if (!copiedNow)
                return copiedNow.error().side == CopyFailure::Side::Source ? missing(copiedNow.error().reason)
                                                                           : unwritten(copiedNow.error().reason);
            read = *copiedNow;
        } else {
            char* const lent = target.lendBlock(qint64(block.size()));
            char* const buffer = lent ? lent : block.data();
            const Result<qint64> readNow = source.read(buffer, wanted);
            if (!readNow)
                return missing(readNow.error());
            read = *readNow;
            if (read > 0 && copied + read <= checkedSize) {
                if (const Result<void> written = target.write(buffer, read); !written)
                    return unwritten(written.error());
            }
        }
        if (read == 0)
            break;
        copied += read;
        if (copied > checkedSize)
            break;
        if (fileBar.changes(qint32(copied)))
            m_feedback.setFileBarValue(qint32(copied));
        if (sinceEvents.elapsed() >= kEventInterval) {
            m_feedback.processEvents();
            sinceEvents.restart();
        }
        // Less than asked for is mostly the file's end: the length its check found tells, without
        // another read (a file grown since gave the byte past it).
        if (read < wanted && copied == checkedSize)
            break;
    }
    if (copied != checkedSize)
        return wrongSize(copied);
    qint64 padded = 0;
    if (copied < expected && request.repeatShortFiles) {
        // The rest of the bank is the file again, as many times as it fits.
        if (const Result<qint64, CopyFailure> repeated = writeRepeats(source.handle(), copied, expected, target, block);
            !repeated)
            return repeated.error().side == CopyFailure::Side::Source ? missing(repeated.error().reason)
                                                                      : unwritten(repeated.error().reason);
        padded = expected - copied;
        copied = expected;
    }
    if (copied < expected && request.padByte) {
        // The rest of the bank is the padding byte.
        target.beginPadding();
        std::fill(block.begin(), block.end(), char(*request.padByte));
        for (qint64 left = expected - copied; left > 0;) {
            const qint64 piece = qMin(left, qint64(block.size()));
            if (const Result<void> written = target.write(block.data(), piece); !written)
                return unwritten(written.error());
            left -= piece;
        }
        padded = expected - copied;
        copied = expected;
    }
    if (copied != expected)
        return wrongSize(copied);
    // The bar ends one past the size, where the copy met the end of the file.
    m_feedback.setFileBarValue(qint32(qMin(expected + 1, qint64(std::numeric_limits<qint32>::max()))));
    return padded;
}

}  // namespace quorlix
