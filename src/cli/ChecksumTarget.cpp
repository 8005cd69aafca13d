#include "cli/ChecksumTarget.h"

#include <cstring>

namespace quorlix {

ChecksumTarget::ChecksumTarget(std::unique_ptr<ImageTarget> inner, const QString& path, qsizetype slotCount,
                               qint64 slotSize, ImageChecksums& sink)
    : m_inner(std::move(inner)), m_path(path), m_slotCount(slotCount), m_sink(sink), m_sums(slotSize)
{
    m_copier = dynamic_cast<FileCopier*>(m_inner.get());
    if (m_copier && !m_copier->copies())
        m_copier = nullptr;
}

bool ChecksumTarget::copies() const
{
    return m_copier != nullptr;
}

int ChecksumTarget::imageHandle() const
{
    return m_copier ? m_copier->imageHandle() : -1;
}

qint64 ChecksumTarget::copyFrom(int sourceFd, qint64 size)
{
    // The kernel copies the bytes into the image; the workers read them back from the image, so
    // the sums are those of the bytes written, and nothing the workers read is written again.
    const qint64 copied = m_copier->copyFrom(sourceFd, size);
    if (copied > 0) {
        m_sums.addWritten(m_copier->imageHandle(), m_offset, copied);
        m_offset += copied;
    }
    return copied;
}

bool ChecksumTarget::open()
{
    return m_inner->open();
}

char* ChecksumTarget::lendBlock(qint64 size)
{
    return size <= ChecksumPipeline::kBlockSize ? m_sums.nextBlock(size) : nullptr;
}

bool ChecksumTarget::write(const char* data, qint64 size)
{
    // The block goes to the checksum workers once it is written; a block lent by lendBlock is
    // taken where it is, any other is copied, so the caller may reuse it.
    if (!m_inner->write(data, size))
        return false;
    m_sums.add(data, size);
    m_offset += size;
    return true;
}

bool ChecksumTarget::commit()
{
    // The sums are complete before the image takes the old one's place: an image whose bytes could
    // not be read back for them is not put in place. The disk takes the image meanwhile.
    const ChecksumPipeline::Sums found = m_sums.finish(m_slotCount);
    if (found.readError != 0) {
        // Sums of bytes that were never read would be wrong without a word: the compile fails.
        m_error = QStringLiteral("The written image could not be read back for its checksums: ")
                  + QString::fromLocal8Bit(std::strerror(found.readError));
        return false;
    }
    if (!m_inner->commit())
        return false;
    ImageChecksums sums{m_path, found.slotSums, {}};
    sums.image.sha1 = found.imageSha1;
    for (const ChecksumResult& slot : found.slotSums) {
        sums.image.crc32 = combineCrc32(sums.image.crc32, slot.crc32, slot.size);
        sums.image.size += slot.size;
    }
    m_sink = sums;
    return true;
}

QString ChecksumTarget::errorString() const
{
    return m_error.isEmpty() ? m_inner->errorString() : m_error;
}

}  // namespace quorlix
