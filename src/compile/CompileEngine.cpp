#include "compile/CompileEngine.h"

#include "compile/BlockLender.h"
#include "compile/FileCopier.h"
#include "compile/FileHelpers.h"
#include "compile/ProgressPercent.h"
#include "compile/SlotFile.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "core/PathMappings.h"
#include "core/PathText.h"
#include "core/SafeFileWriter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorlix {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Slot files are copied in blocks of this size; the memory a compile needs does not grow with the image.
constexpr qint64 kBlockSize = 256 * 1024;
// While a large file is copied, pending events run at about this interval (milliseconds), so the
// bars move and the window stays responsive.
constexpr qint64 kEventInterval = 25;

CompileSlot slotOf(const CompileRequest& request, qsizetype index)
{
    return index < request.slotFiles.size() ? request.slotFiles[index] : CompileSlot{};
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

CompileEngine::CompileEngine(CompileFeedback& feedback, ImageTargetFactory openTarget)
    : m_feedback(feedback), m_openTarget(std::move(openTarget))
{
}

QString CompileEngine::destinationPath(const QString& text, const QString& compilationPath,
                                       const QString& programFolder)
{
    if (containsPathSeparator(text))
        return replaceAppTag(text, programFolder);
    if (text.isEmpty())
        return {};
    return replaceAppTag(compilationPath + u'/' + text, programFolder);
}

QString missingFileMessage(const CompileSlot& slot)
{
    return QStringLiteral("BIN File Missing: ") + slot.switchPosition + kCrLf + QStringLiteral("Cannot Find: ")
           + slot.binFile + kCrLf + QStringLiteral("Please verify that this file exists.");
}

QString wrongSizeMessage(const CompileSlot& slot, qint32 binFileSize)
{
    return QStringLiteral("BIN File : ") + slot.switchPosition + kCrLf + slot.binFile + kCrLf
           + QStringLiteral("The file is not the correct size.  Please verify that this file is ")
           + QString::number(binFileSize) + QStringLiteral(" bytes long.");
}

CompileSlot::CompileSlot(const QString& switchPosition, const QString& binFile)
    : switchPosition(switchPosition), binFile(binFile), path(FileSystemService::platformPath(binFile))
{
}

bool CompileEngine::compile(const CompileRequest& request)
{
    if (request.binCount <= 0) {
        m_feedback.showMessage(QStringLiteral("Please select an EPROM mode"), MessageButtons::Ok, MessageIcon::None);
        return false;
    }
    const std::vector<SlotCheck> checked = checkSlots(request);
    if (checked.empty())
        return false;
    const QString destination = destinationPath(request.destination, request.compilationPath, request.programFolder);
    if (destination.isEmpty()) {
        m_feedback.showMessage(QStringLiteral("Please enter a BIN file name"), MessageButtons::Ok, MessageIcon::None);
        return false;
    }
    if (!destinationAllowed(request, destination, checked) || !destinationFolderReady(destination))
        return false;
    return writeImage(request, destination);
}

std::optional<QString> CompileEngine::destinationRefusal(const QString& destination, const QStringList& inputs,
                                                         const std::vector<SlotCheck>& known)
{
    if (const std::optional<QString> reason = notAFileReason(destination))
        return QStringLiteral("Cannot replace the compiled BIN file: ") + destination + kCrLf + *reason + kCrLf
               + QStringLiteral("Compile cancelled.  Nothing was written.");
    // A destination that does not exist yet replaces nothing; one that does is compared once, with
    // the identities the checks found where they are known.
    const std::optional<FileIdentity> replaced = fileIdentityOf(destination);
    for (qsizetype i = 0; replaced && i < inputs.size(); ++i) {
        const std::optional<FileIdentity> input =
            std::size_t(i) < known.size() ? known[std::size_t(i)].identity : fileIdentityOf(inputs[i]);
        if (input == replaced)
            return QStringLiteral("The compiled BIN file would replace its own input: ") + inputs[i] + kCrLf
                   + QStringLiteral("Compile cancelled.  Nothing was written.");
    }
    return std::nullopt;
}

bool CompileEngine::destinationAllowed(const CompileRequest& request, const QString& destination,
                                       const std::vector<SlotCheck>& checked)
{
    QStringList inputs;
    for (qsizetype i = 0; i < request.binCount; ++i)
        inputs.append(slotOf(request, i).binFile);
    inputs += request.protectedInputs;
    const std::optional<QString> refusal = destinationRefusal(destination, inputs, checked);
    if (!refusal)
        return true;
    m_feedback.showMessage(*refusal, MessageButtons::Ok, MessageIcon::Critical);
    return false;
}

std::vector<SlotCheck> CompileEngine::checkSlots(const CompileRequest& request)
{
    QStringList paths;
    for (qsizetype i = 0; i < request.binCount; ++i)
        paths.append(slotOf(request, i).path);
    // All files are asked at once; the first slot in order that fails gives the message.
    std::vector<SlotCheck> checked = checkSlotFiles(paths);
    for (qsizetype i = 0; i < request.binCount; ++i) {
        const CompileSlot slot = slotOf(request, i);
        const SlotCheck& file = checked[std::size_t(i)];
        if (!file.opened) {
            m_feedback.showMessage(missingFileMessage(slot), MessageButtons::Ok, MessageIcon::None);
            return {};
        }
        const bool padded = request.padByte && file.size < request.binFileSize;
        if (file.size != request.binFileSize && !padded) {
            m_feedback.showMessage(wrongSizeMessage(slot, request.binFileSize), MessageButtons::Ok, MessageIcon::None);
            return {};
        }
    }
    return checked;
}

bool CompileEngine::destinationFolderReady(const QString& destination)
{
    QString folder = parentFolderOf(destination);
    // A file directly under the root has the root as its folder.
    if (folder.isEmpty() && isPathSeparator(destination.front()))
        folder = QStringLiteral("/");
    if (folderExists(folder))
        return true;

    const QString question = QStringLiteral("The path specified: '") + folder
                             + QStringLiteral("' does not exist.  Do you want to create it?");
    if (m_feedback.showMessage(question, MessageButtons::YesNo, MessageIcon::None) != MessageAnswer::Yes)
        return false;
    createFolderPath(folder);
    if (folderExists(folder))
        return true;
    m_feedback.showMessage(QStringLiteral("Failed to created directory.  Compile cancelled."), MessageButtons::Ok,
                           MessageIcon::Critical);
    return false;
}

bool CompileEngine::writeImage(const CompileRequest& request, const QString& destination)
{
    // The image goes to a temporary file that replaces the old image only once it is complete; an
    // early return drops the temporary file and leaves the old image as it was.
    const std::unique_ptr<ImageTarget> target = m_openTarget(destination);
    if (!target->open()) {
        reportImageFailure(QStringLiteral("Cannot create the compiled BIN file: "), destination, target->errorString());
        return false;
    }

    m_feedback.prepareBars(request.binFileSize, request.binCount - 1);
    BarFeed totalBar(request.binCount - 1);
    std::vector<char> block(std::size_t(qMin(kBlockSize, qint64(request.binFileSize) + 1)));
    for (qsizetype i = 0; i < request.binCount; ++i) {
        if (!copySlot(request, slotOf(request, i), *target, destination, block))
            return false;
        const qint32 total = qint32(i);
        if (totalBar.changes(total) || i == request.binCount - 1)
            m_feedback.setTotalBarValue(total);
    }

    if (!target->commit()) {
        reportImageFailure(QStringLiteral("Cannot replace the compiled BIN file: "), destination,
                           target->errorString());
        return false;
    }
    return true;
}

bool CompileEngine::copySlot(const CompileRequest& request, const CompileSlot& slot, ImageTarget& target,
                             const QString& destination, std::vector<char>& block)
{
    const qint64 expected = request.binFileSize;
    BarFeed fileBar(request.binFileSize);
    m_feedback.setFileBarValue(0);
    fileBar.painted(0);
    m_feedback.setAddingCaption(QStringLiteral("Adding: ") + fileNameOf(slot.binFile));
    m_feedback.processEvents();
    QElapsedTimer sinceEvents;
    sinceEvents.start();

    // A file that cannot be read now, or whose length is no longer the one checked, ends the
    // compile as the checks would have.
    SlotFile source(slot.path);
    if (!source.isOpen()) {
        m_feedback.showMessage(missingFileMessage(slot), MessageButtons::Ok, MessageIcon::None);
        return false;
    }
    qint64 copied = 0;
    // A target that works on written blocks after write returns lends the blocks to read into; one
    // that can take the bytes straight from the file gets them copied by the kernel.
    BlockLender* const lender = dynamic_cast<BlockLender*>(&target);
    FileCopier* copier = dynamic_cast<FileCopier*>(&target);
    if (copier && !copier->copies())
        copier = nullptr;
    for (;;) {
        // At most one byte past the expected end tells a longer file without reading it all; that
        // byte reaches only the image that the refusal below drops.
        const qint64 wanted = qMin(qint64(block.size()), expected + 1 - copied);
        qint64 read = 0;
        if (copier) {
            read = copier->copyFrom(source.handle(), wanted);
            if (read == FileCopier::WriteFailed) {
                reportImageFailure(QStringLiteral("Cannot write the compiled BIN file: "), destination,
                                   target.errorString());
                return false;
            }
        } else {
            char* const lent = lender ? lender->lendBlock(qint64(block.size())) : nullptr;
            char* const buffer = lent ? lent : block.data();
            read = source.read(buffer, wanted);
            if (read > 0 && copied + read <= expected && !target.write(buffer, read)) {
                reportImageFailure(QStringLiteral("Cannot write the compiled BIN file: "), destination,
                                   target.errorString());
                return false;
            }
        }
        if (read < 0) {
            m_feedback.showMessage(missingFileMessage(slot), MessageButtons::Ok, MessageIcon::None);
            return false;
        }
        if (read == 0)
            break;
        copied += read;
        if (copied > expected)
            break;
        if (fileBar.changes(qint32(copied)))
            m_feedback.setFileBarValue(qint32(copied));
        if (sinceEvents.elapsed() >= kEventInterval) {
            m_feedback.processEvents();
            sinceEvents.restart();
        }
        // Less than asked for is mostly the file's end: its length tells, without another read.
        if (read < wanted && source.size() == copied)
            break;
    }
    if (copied < expected && request.padByte) {
        // The rest of the bank is the padding byte.
        std::fill(block.begin(), block.end(), char(*request.padByte));
        for (qint64 left = expected - copied; left > 0;) {
            const qint64 piece = qMin(left, qint64(block.size()));
            if (!target.write(block.data(), piece)) {
                reportImageFailure(QStringLiteral("Cannot write the compiled BIN file: "), destination,
                                   target.errorString());
                return false;
            }
            left -= piece;
        }
        copied = expected;
    }
    if (copied != expected) {
        m_feedback.showMessage(wrongSizeMessage(slot, request.binFileSize), MessageButtons::Ok, MessageIcon::None);
        return false;
    }
    // The bar ends one past the size, where the copy met the end of the file.
    m_feedback.setFileBarValue(qint32(qMin(expected + 1, qint64(std::numeric_limits<qint32>::max()))));
    return true;
}

void CompileEngine::reportImageFailure(const QString& what, const QString& destination, const QString& reason)
{
    m_feedback.showMessage(what + destination + kCrLf + reason + kCrLf
                               + QStringLiteral("Compile cancelled.  An earlier file of that name is left as it was."),
                           MessageButtons::Ok, MessageIcon::Critical);
}

}  // namespace quorlix
