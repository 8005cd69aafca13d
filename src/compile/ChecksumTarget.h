// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"
#include "chip/ChecksumPipeline.h"
#include "compile/CompileEngine.h"
#include "compile/ImageTarget.h"
#include "compile/SlotFileSums.h"
#include "core/ByteLayout.h"
#include "core/EPROMMode.h"

#include <QList>

#include <memory>
#include <optional>

namespace quorlix {

// What a checksumming image target found: one result per slot in slot order, and the image's.
struct ImageChecksums {
    QString path;                    // the image path the compile resolved
    QList<ChecksumResult> slotSums;  // each slot's file, without the padding that filled it up
    QList<ChecksumResult> bankSums;  // each whole slot, padding and all; without SHA-1
    ChecksumResult image;
    // The error number of a slot file that could not be read again for the sums after the image
    // was put in place; 0 for none. The sums are worth nothing then.
    int readError = 0;
};

// Passes an image through to another target and computes, on the way, the checksums of each of
// its slotCount slots (slotSize bytes of the stream each, in order) and of the whole image, so the slot files are
// read only once. The results reach the sink when the image has been committed. The sums run on
// worker threads beside the reads and writes; the target lends the engine the blocks they use. Where
// the target below takes copies straight from the slot files, so does this one: the sums are then
// read from the slot files beside the copy where the engine names them first (willCopy), else the
// workers read the copied bytes back from the image, and an image whose bytes could not be read back
// is not committed.
class ChecksumTarget final : public ImageTarget, public FileCopier {
public:
    ChecksumTarget(std::unique_ptr<ImageTarget> inner, const QString& path, qsizetype slotCount, qint64 slotSize,
                   ImageChecksums& sink);

    void setProtectedFiles(const QList<ProtectedFile>& files) override { m_inner->setProtectedFiles(files); }
    Result<void> open() override;
    Result<void> reserve(qint64 size) override { return m_inner->reserve(size); }
    Result<void> write(const char* data, qint64 size) override;
    Result<void> commit() override;
    Result<void> stage() override;
    Result<void> syncData() override { return m_inner->syncData(); }
    Result<void> restoreOld() override { return m_inner->restoreOld(); }
    Result<void> syncPlaced() override { return m_inner->syncPlaced(); }
    void releaseOld() override { m_inner->releaseOld(); }
    const SafeFileWriter* placedFile() const override { return m_inner->placedFile(); }
    char* lendBlock(qint64 size) override;
    void willCopy(const std::vector<CopiedFile>& files) override;
    FileCopier* fileCopier() override;
    Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size) override;
    int imageHandle() const override;
    void beginPadding() override { pipeline().endFile(); }

private:
    // The sums of the bytes as the target gets them, made with their first block.
    ChecksumPipeline& pipeline();
    // Completes the sums; fails when the bytes could not be read back for them.
    Result<void> finishSums();

    std::unique_ptr<ImageTarget> m_inner;
    QString m_path;
    qsizetype m_slotCount;
    qint64 m_imageSize;
    ImageChecksums& m_sink;
    qint64 m_slotSize;
    std::unique_ptr<ChecksumPipeline> m_sums;
    std::unique_ptr<SlotFileSums> m_fileSums;       // the sums read from the slot files, where they are
    FileCopier* m_copier = nullptr;                 // the target below's, when it takes copies
    qint64 m_offset = 0;                            // bytes of the image so far
    std::optional<ChecksumPipeline::Sums> m_found;  // the complete sums, once finished
};

// The target of one image file of size bytes at path, for a compile to write into.
using ImageFileFactory = std::function<std::unique_ptr<ImageTarget>(const QString& path, qint64 size)>;

// The image targets of a compile in mode with layout, with the checksums computed on the way. A plain
// image gets the slots' and its own (into sums) from one pass; an image laid out over chips gets the
// slots' (into sums) from the bytes as the files give them (the tap) and each chip image's (chipSums,
// in lane order) from the bytes it is given.
struct ChecksummedTargets {
    ImageTargetFactory factory;
    LayoutTap tap;
};
ChecksummedTargets checksummedTargets(ImageFileFactory file, const EPROMMode& mode, const ByteLayout& layout,
                                      ImageChecksums& sums, QList<ImageChecksums>& chipSums);

}  // namespace quorlix
