#include "cli/ChecksumTarget.h"

ChecksumTarget::ChecksumTarget(std::unique_ptr<ImageTarget> inner, const QString& path, qsizetype slotCount,
                               qint64 slotSize, ImageChecksums& sink)
    : m_inner(std::move(inner)), m_path(path), m_slotCount(slotCount), m_slotSize(slotSize), m_sink(sink)
{
}

bool ChecksumTarget::open()
{
    return m_inner->open();
}

bool ChecksumTarget::write(const char* data, qint64 size)
{
    // The image's SHA-1 runs beside the write and the slot's checksums; the block is the caller's
    // again only once all three are done.
    m_imageSha1.start(data, size);
    const bool written = m_inner->write(data, size);
    if (written)
        addToSlots(data, size);
    m_imageSha1.wait();
    return written;
}

void ChecksumTarget::addToSlots(const char* data, qint64 size)
{
    while (size > 0 && m_slotSize > 0) {
        const qint64 part = qMin(size, m_slotSize - m_slotFill);
        m_slot.add(data, part);
        m_slotFill += part;
        data += part;
        size -= part;
        if (m_slotFill == m_slotSize) {
            m_slotSums.append(m_slot.takeResult());
            m_slotFill = 0;
        }
    }
}

bool ChecksumTarget::commit()
{
    if (!m_inner->commit())
        return false;
    // A slot of no bytes adds nothing to the stream, yet it has its checksums.
    while (m_slotSums.size() < m_slotCount)
        m_slotSums.append(m_slot.takeResult());
    ImageChecksums sums{m_path, m_slotSums, {}};
    sums.image.sha1 = m_imageSha1.takeResult();
    for (const ChecksumResult& slot : m_slotSums) {
        sums.image.crc32 = combineCrc32(sums.image.crc32, slot.crc32, slot.size);
        sums.image.size += slot.size;
    }
    m_sink = sums;
    return true;
}

QString ChecksumTarget::errorString() const
{
    return m_inner->errorString();
}
