// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/ChecksumTarget.h"

#include "core/FileSystem.h"
#include "core/FileSystemService.h"

namespace quorlix {

ChecksumTarget::ChecksumTarget(std::unique_ptr<ImageTarget> inner, const QString& path, qsizetype slotCount,
                               qint64 slotSize, ImageChecksums& sink)
    : m_inner(std::move(inner)),
      m_path(path),
      m_slotCount(slotCount),
      m_imageSize(slotCount * slotSize),
      m_sink(sink),
      m_sums(slotSize)
{
    m_copier = m_inner->fileCopier();
}

FileCopier* ChecksumTarget::fileCopier()
{
    return m_copier ? this : nullptr;
}

int ChecksumTarget::imageHandle() const
{
    return m_copier->imageHandle();
}

Result<qint64, CopyFailure> ChecksumTarget::copyFrom(int sourceFd, qint64 size)
{
    // The kernel copies the bytes into the image; the workers read them back from the image, so
    // the sums are those of the bytes written, and nothing the workers read is written again.
    const Result<qint64, CopyFailure> copied = m_copier->copyFrom(sourceFd, size);
    if (copied && *copied > 0) {
        m_sums.addWritten(m_copier->imageHandle(), m_offset, *copied, m_imageSize);
        m_offset += *copied;
    }
    return copied;
}

Result<void> ChecksumTarget::open()
{
    return m_inner->open();
}

char* ChecksumTarget::lendBlock(qint64 size)
{
    return size <= ChecksumPipeline::kBlockSize ? m_sums.nextBlock(size) : nullptr;
}

Result<void> ChecksumTarget::write(const char* data, qint64 size)
{
    // The block goes to the checksum workers once it is written; a block lent by lendBlock is
    // taken where it is, any other is copied, so the caller may reuse it.
    if (Result<void> written = m_inner->write(data, size); !written)
        return written;
    m_sums.add(data, size);
    m_offset += size;
    return {};
}

Result<void> ChecksumTarget::finishSums()
{
    if (m_found)
        return {};
    // The sums are complete before the image takes the old one's place: an image whose bytes could
    // not be read back for them is not put in place. The image's last bytes go to the disk while the
    // workers finish.
    const Result<void> synced = m_inner->syncData();
    const ChecksumPipeline::Sums found = m_sums.finish(m_slotCount);
    if (!synced)
        return synced;
    if (found.readError != 0) {
        // Sums of bytes that were never read would be wrong without a word: the compile fails.
        return unexpected(QStringLiteral("The written image could not be read back for its checksums: ")
                          + systemReason(found.readError));
    }
    m_found = found;
    return {};
}

Result<void> ChecksumTarget::stage()
{
    if (Result<void> finished = finishSums(); !finished)
        return finished;
    return m_inner->stage();
}

Result<void> ChecksumTarget::commit()
{
    if (Result<void> finished = finishSums(); !finished)
        return finished;
    if (Result<void> committed = m_inner->commit(); !committed)
        return committed;
    ImageChecksums sums{m_path, m_found->slotSums, m_found->bankSums, {}};
    sums.image.sha1 = m_found->imageSha1;
    for (const ChecksumResult& bank : m_found->bankSums) {
        sums.image.crc32 = combineCrc32(sums.image.crc32, bank.crc32, bank.size);
        sums.image.bytes.add(bank.bytes, sums.image.size);
        sums.image.size += bank.size;
    }
    m_sink = sums;
    return {};
}

ChecksummedTargets checksummedTargets(ImageFileFactory file, const EPROMMode& mode, const ByteLayout& layout,
                                      ImageChecksums& sums, QList<ImageChecksums>& chipSums)
{
    const qint64 imageSize = qint64(qMax<qint16>(mode.binCount, 0)) * qMax(mode.binFileSize, 0);
    if (layout.isPlain())
        return {[file, mode, imageSize, &sums](const QString& path) -> std::unique_ptr<ImageTarget> {
                    return std::make_unique<ChecksumTarget>(file(path, imageSize),
                                                            FileSystemService::platformPath(path), mode.binCount,
                                                            mode.binFileSize, sums);
                },
                {}};
    chipSums = QList<ImageChecksums>(layout.chips());
    const qint64 chipSize = imageSize / layout.chips();
    // The engine opens the chips' images in lane order.
    auto opened = std::make_shared<qsizetype>(0);
    return {[file, chipSize, &chipSums, opened](const QString& path) -> std::unique_ptr<ImageTarget> {
                ImageChecksums& chip = chipSums[qMin((*opened)++, chipSums.size() - 1)];
                return std::make_unique<ChecksumTarget>(file(path, chipSize), FileSystemService::platformPath(path), 1,
                                                        chipSize, chip);
            },
            [mode, &sums](std::unique_ptr<ImageTarget> laidOut) -> std::unique_ptr<ImageTarget> {
                return std::make_unique<ChecksumTarget>(std::move(laidOut), QString(), mode.binCount, mode.binFileSize,
                                                        sums);
            }};
}

}  // namespace quorlix
