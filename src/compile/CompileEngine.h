#pragma once

#include "compile/ImageTarget.h"
#include "compile/SlotFile.h"
#include "core/MessageTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// How a compile shows its progress and asks its questions; the main window implements it, and so
// can a program without a window.
class CompileFeedback {
public:
    virtual MessageAnswer showMessage(const QString& text, MessageButtons buttons, MessageIcon icon) = 0;
    // The ranges of the two bars, both from 0, set before the first value.
    virtual void prepareBars(qint32 fileBarMax, qint32 totalBarMax) = 0;
    virtual void setAddingCaption(const QString& caption) = 0;
    virtual void setFileBarValue(qint32 value) = 0;
    virtual void setTotalBarValue(qint32 value) = 0;
    // Lets pending events run, so that the caption and the bars are shown.
    virtual void processEvents() = 0;

protected:
    ~CompileFeedback() = default;
};

// One switch-position slot as the compile reads it.
struct CompileSlot {
    CompileSlot() = default;
    // The path is normalised here, once, for every use in the compile.
    CompileSlot(const QString& switchPosition, const QString& binFile);

    QString switchPosition;
    QString binFile;  // full path as the slot holds it, "" for an empty slot
    QString path;     // binFile as the file system takes it
};

// The messages of a slot file that is missing or unreadable, or not binFileSize bytes long, as the
// compile shows them.
QString missingFileMessage(const CompileSlot& slot);
QString wrongSizeMessage(const CompileSlot& slot, qint32 binFileSize);

// Everything a compile reads, taken once at its start.
struct CompileRequest {
    qint16 binCount = 0;
    qint32 binFileSize = 0;
    QList<CompileSlot> slotFiles;  // slot 0 first; entries from binCount on are not compiled
    QString destination;           // as typed: a path, or a file name for the compilation folder
    QString compilationPath;
    QString programFolder;  // what "%APP" stands for
    // Further files the image must never replace besides the slot files: the settings file, the
    // project being compiled.
    QStringList protectedInputs;
    // When set, a slot file shorter than binFileSize is taken and filled up with this byte; a
    // longer one is still refused. Unset, the size must be exact.
    std::optional<quint8> padByte;
};

using ImageTargetFactory = std::function<std::unique_ptr<ImageTarget>(const QString& path)>;

// Checks the slot files of a request and writes them, concatenated in slot order, into the image.
// Every failure is reported through the feedback; a compile that does not complete leaves an
// earlier image as it was.
class CompileEngine final {
public:
    explicit CompileEngine(CompileFeedback& feedback, ImageTargetFactory openTarget = makeSaveFileTarget);

    // True when the image was written.
    bool compile(const CompileRequest& request);

    // The image path a destination text stands for, "%APP" replaced; "" for an empty text.
    static QString destinationPath(const QString& text, const QString& compilationPath, const QString& programFolder);

    // Why an image may not be written to destination: it exists and is not a regular file, or it is
    // the same file as one of inputs (links and second names resolved). Nothing when it may. The
    // first inputs may come with what their checks found of them, which is not asked again.
    static std::optional<QString> destinationRefusal(const QString& destination, const QStringList& inputs,
                                                     const std::vector<SlotCheck>& known = {});

private:
    // The checks of the slot files, nothing after a failure (its message shown).
    std::vector<SlotCheck> checkSlots(const CompileRequest& request);
    bool destinationAllowed(const CompileRequest& request, const QString& destination,
                            const std::vector<SlotCheck>& checked);
    bool destinationFolderReady(const QString& destination);
    bool writeImage(const CompileRequest& request, const QString& destination);
    bool copySlot(const CompileRequest& request, const CompileSlot& slot, ImageTarget& target,
                  const QString& destination, std::vector<char>& block);
    void reportImageFailure(const QString& what, const QString& destination, const QString& reason);

    CompileFeedback& m_feedback;
    ImageTargetFactory m_openTarget;
};

}  // namespace quorlix
