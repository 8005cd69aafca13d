// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ByteSum.h"
#include "core/ParallelWork.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace quorlix {

// Size, CRC32 (the zlib / PKZIP polynomial), SHA-1 and the programmer's byte sums of a run of bytes.
struct ChecksumResult {
    qint64 size = 0;
    quint32 crc32 = 0;
    QByteArray sha1;  // 20 bytes
    ByteSums bytes;

    QString crc32Hex() const;  // eight upper-case hex digits
    QString sha1Hex() const;   // forty lower-case hex digits
};

// The CRC32 of a followed by b, from the CRC32 of each and the length of b.
quint32 combineCrc32(quint32 crcA, quint32 crcB, qint64 lengthB);

// An incremental SHA-1, libcrypto's (which uses the processor's SHA instructions where it has them).
class Sha1 final {
public:
    Sha1();
    ~Sha1();
    Q_DISABLE_COPY_MOVE(Sha1)

    void add(const char* data, qint64 size);
    // The digest of everything added; the hash starts anew afterwards.
    QByteArray takeResult();

    struct Context;

private:
    std::unique_ptr<Context> m_context;
};

// Size, CRC32, SHA-1 and byte sums together, fed block by block.
class Checksum final {
public:
    void add(const char* data, qint64 size);
    // The checksums of everything added; the sum starts anew afterwards.
    ChecksumResult takeResult();

private:
    qint64 m_size = 0;
    quint32 m_crc32 = 0;
    ByteSums m_bytes;
    Sha1 m_sha1;
};

// Runs work on one block at a time in the background: start() hands a block over and returns at
// once, wait() returns once the block is done, so the caller can reuse it. The caller hashes or writes
// the same block meanwhile, which keeps two passes over one stream from costing twice the time.
class BlockWorker final {
public:
    using Work = std::function<void(const char* data, qint64 size)>;
    explicit BlockWorker(Work work) : m_work(std::move(work)) {}
    Q_DISABLE_COPY_MOVE(BlockWorker)

    void start(const char* data, qint64 size);
    void wait() { m_block.reset(); }

private:
    const Work m_work;
    std::optional<BackgroundJob> m_block;  // the block being worked on
};

// A SHA-1 computed in the background, a block at a time.
class BackgroundSha1 final {
public:
    void start(const char* data, qint64 size) { m_worker.start(data, size); }
    void wait() { m_worker.wait(); }
    // The digest of every block hashed so far; waits for the last one first.
    QByteArray takeResult();

private:
    Sha1 m_sha1;
    BlockWorker m_worker{[this](const char* data, qint64 size) { m_sha1.add(data, size); }};
};

// The checksums of everything an open file or stream gives from where it stands to its end, read
// once in blocks; else why it could not be read.
Result<ChecksumResult> checksumOf(int fd);
// The checksums of a whole regular file; else why it could not be read.
Result<ChecksumResult> checksumFile(const QString& path);

// The CRC32 above, continued over one more run of bytes; for callers that need no SHA-1.
quint32 addToCrc32(quint32 crc, const char* data, qint64 size);

}  // namespace quorlix
