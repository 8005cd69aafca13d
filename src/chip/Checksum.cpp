// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/Checksum.h"

#include "core/FileSystem.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <vector>
#include <zlib.h>

namespace quorlix {

namespace {

// Computes size, CRC-32, SHA-1 and byte sums together in one pass over data that arrives in
// blocks. Checksum passes each block to all of them, and checksumOf() drives it from a file
// descriptor. Taking a result also resets the object for the next run of data.
constexpr qint64 kFileBlockSize = 256 * 1024;

}  // namespace

QString ChecksumResult::crc32Hex() const
{
    return QStringLiteral("%1").arg(crc32, 8, 16, QLatin1Char('0')).toUpper();
}

QString ChecksumResult::sha1Hex() const
{
    return QString::fromLatin1(sha1.toHex());
}

quint32 combineCrc32(quint32 crcA, quint32 crcB, qint64 lengthB)
{
    // Gives the CRC of A followed by B from the two CRCs and B's length, without reading the data
    // again.
    return quint32(crc32_combine64(crcA, crcB, lengthB));
}

namespace {

// libcrypto's SHA-1, looked up once. Checksums need no configuration file, and nothing tidied up at
// the exit, which would only delay it.
const EVP_MD* sha1Digest()
{
    static const EVP_MD* const digest = [] {
        // Has to precede the fetch, which would otherwise initialise the library with its default
        // options.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr);
        return EVP_MD_fetch(nullptr, "SHA1", nullptr);
    }();
    return digest;
}

}  // namespace

// libcrypto's SHA-1, fed in pieces.
struct Sha1::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();

    Context()
    {
        if (!md || !sha1Digest() || EVP_DigestInit_ex(md, sha1Digest(), nullptr) != 1)
            qFatal("SHA-1 is not available from libcrypto");
    }
    ~Context() { EVP_MD_CTX_free(md); }
    // A copy would free the same md twice.
    Q_DISABLE_COPY_MOVE(Context)
};

Sha1::Sha1() : m_context(std::make_unique<Context>())
{
}

Sha1::~Sha1() = default;

void Sha1::add(const char* data, qint64 size)
{
    EVP_DigestUpdate(m_context->md, data, std::size_t(size));
}

QByteArray Sha1::takeResult()
{
    // Sized for the longest digest, then cut to the length that libcrypto reports, 20 bytes for
    // SHA-1.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->md, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(int(length));
    // A finished context takes no more data until it is initialised again.
    EVP_DigestInit_ex(m_context->md, sha1Digest(), nullptr);
    return digest;
}

void Checksum::add(const char* data, qint64 size)
{
    m_crc32 = quint32(crc32_z(m_crc32, reinterpret_cast<const Bytef*>(data), z_size_t(size)));
    m_sha1.add(data, size);
    // m_size is still the offset of this block here, so it must grow afterwards. After a first
    // block of 3 bytes the next starts at offset 3, and its even and odd sums change places.
    m_bytes.add(data, size, m_size);
    m_size += size;
}

ChecksumResult Checksum::takeResult()
{
    ChecksumResult result{m_size, m_crc32, m_sha1.takeResult(), m_bytes};
    m_size = 0;
    m_crc32 = 0;
    m_bytes = {};
    return result;
}

void BlockWorker::start(const char* data, qint64 size)
{
    // Lets the previous block finish first, so blocks are worked on one at a time and in order.
    // Only the pointer is captured: data must stay valid and unchanged until the next wait()
    // returns.
    wait();
    m_block.emplace([this, data, size] { m_work(data, size); });
}

QByteArray BackgroundSha1::takeResult()
{
    // The last block may still be going into the digest.
    m_worker.wait();
    return m_sha1.takeResult();
}

Result<ChecksumResult> checksumOf(int fd)
{
    Checksum sum;
    std::vector<char> block(static_cast<std::size_t>(kFileBlockSize));
    for (;;) {
        const Result<qint64> read = readSome(fd, block.data(), qint64(block.size()));
        if (!read)
            return unexpected(read.error());
        // 0 bytes means the end of the file; a short read is no end, and just the bytes read are
        // added.
        if (*read == 0)
            return sum.takeResult();
        sum.add(block.data(), *read);
    }
}

Result<ChecksumResult> checksumFile(const QString& path)
{
    if (!isRegularFile(path))
        return unexpected(pathExists(path) ? QStringLiteral("Not a regular file") : QStringLiteral("No such file"));
    QFile file;
    if (const Result<void> opened = openForReading(file, path, QIODevice::Unbuffered); !opened)
        return unexpected(opened.error());
    return checksumOf(file.handle());
}

quint32 addToCrc32(quint32 crc, const char* data, qint64 size)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), z_size_t(size)));
}

}  // namespace quorlix
