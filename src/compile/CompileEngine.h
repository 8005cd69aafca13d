// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"
#include "compile/ImageTarget.h"
#include "compile/LaneTarget.h"
#include "core/Result.h"
#include "model/SlotFile.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace quorlix {

// How a compile shows its progress and asks its one question; the main window implements it, and
// so can a program without a window.
class CompileFeedback {
public:
    // Whether the destination's missing folder is to be created.
    virtual bool confirmCreateFolder(const QString& folder) = 0;
    // The ranges of the two bars, both from 0, set before the first value.
    virtual void prepareBars(qint32 fileBarMax, qint32 totalBarMax) = 0;
    // The file of the slot being copied, by its name.
    virtual void setAddingFile(const QString& fileName) = 0;
    virtual void setFileBarValue(qint32 value) = 0;
    virtual void setTotalBarValue(qint32 value) = 0;
    // Lets pending events run, so that the caption and the bars are shown.
    virtual void processEvents() = 0;

protected:
    ~CompileFeedback() = default;
};

// A slot file's failure as the failure of the compile it ends.
CompileFailure compileFailure(const SlotFailure& failure);

using ImageTargetFactory = std::function<std::unique_ptr<ImageTarget>(const QString& path)>;
// What a compile whose layout swaps or interleaves writes the slots' bytes into, on top of the target
// that lays them out over the chips' images (each opened by the factory): to see the bytes as the
// slot files give them.
using LayoutTap = std::function<std::unique_ptr<ImageTarget>(std::unique_ptr<ImageTarget> laidOut)>;

// Checks the slot files of a request and writes them, concatenated in slot order, into the image,
// or through the request's byte layout into one image per chip. A compile that does not complete
// says why, and leaves every earlier image as it was.
class CompileEngine final {
public:
    explicit CompileEngine(CompileFeedback& feedback, ImageTargetFactory openTarget = makeSaveFileTarget,
                           LayoutTap tap = {});

    Result<CompileReport, CompileFailure> compile(const CompileRequest& request);

private:
    // The files the image must not replace: the slot files (slotFiles, the request's binCount slots
    // as the compile reads them) with the identities their checks found, and the protected inputs.
    static QList<ProtectedFile> inputsOf(const QList<CompileSlot>& slotFiles, const std::vector<SlotCheck>& checked,
                                         const QStringList& protectedInputs);
    static Result<void, CompileFailure> destinationAllowed(const QStringList& images,
                                                           const QList<ProtectedFile>& inputs);
    // The target the slots' bytes go to: the image's, or the layout's over one per chip image beside
    // the destination.
    std::unique_ptr<ImageTarget> openImages(const CompileRequest& request, const QString& destination,
                                            const LaneTarget*& lanes);
    Result<void, CompileFailure> destinationFolderReady(const QString& destination);
    Result<CompileReport, CompileFailure> writeImage(const CompileRequest& request, const QList<CompileSlot>& slotFiles,
                                                     std::vector<SlotCheck>& checked, const QString& destination,
                                                     const QList<ProtectedFile>& inputs);
    // Copies the slot's file, which must give exactly the bytes its check found (from the file the
    // check kept open, where it did); the padding bytes written after it.
    Result<qint64, CompileFailure> copySlot(const CompileRequest& request, const CompileSlot& slot, SlotCheck& checked,
                                            ImageTarget& target, const QString& destination, std::vector<char>& block);

    CompileFeedback& m_feedback;
    ImageTargetFactory m_openTarget;
    LayoutTap m_tap;
};

}  // namespace quorlix
