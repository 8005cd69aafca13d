// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/Checksum.h"

#include "chip/Sha1Blocks.h"
#include "core/FileSystem.h"
#include "core/SignalsHeld.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <vector>
#include <zlib.h>

namespace quorlix {

namespace {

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
    return quint32(crc32_combine64(crcA, crcB, lengthB));
}

namespace {

// libcrypto's SHA-1 (the fastest measured here) is loaded with the first checksum, not with the
// program: loading and relocating the library is most of the start-up of a command that computes
// no checksum, such as modes or --help.
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext;
    decltype(&EVP_MD_CTX_free) freeContext;
    decltype(&EVP_sha1) sha1;
    decltype(&EVP_DigestInit_ex) init;
    decltype(&EVP_DigestUpdate) update;
    decltype(&EVP_DigestFinal_ex) final;

    static const Crypto& get()
    {
        static const Crypto crypto = load();
        return crypto;
    }

private:
    template <typename Function>
    static void resolve(void* library, const char* name, Function& into)
    {
        into = reinterpret_cast<Function>(dlsym(library, name));
        if (!into)
            qFatal("SHA-1 is not available from libcrypto: %s is missing", name);
    }

    static Crypto load()
    {
        void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            qFatal("SHA-1 is not available: %s", dlerror());
        // Checksums need no configuration file, and nothing to tidy up at the exit, which would
        // only delay it.
        decltype(&OPENSSL_init_crypto) initialize = nullptr;
        resolve(library, "OPENSSL_init_crypto", initialize);
        initialize(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr);
        Crypto crypto{};
        resolve(library, "EVP_MD_CTX_new", crypto.newContext);
        resolve(library, "EVP_MD_CTX_free", crypto.freeContext);
        resolve(library, "EVP_sha1", crypto.sha1);
        resolve(library, "EVP_DigestInit_ex", crypto.init);
        resolve(library, "EVP_DigestUpdate", crypto.update);
        resolve(library, "EVP_DigestFinal_ex", crypto.final);
        return crypto;
    }
};

}  // namespace

// The compression with the processor's SHA instructions where it has them, else libcrypto's.
struct Sha1::Context {
    virtual ~Context() = default;
    virtual void add(const unsigned char* data, std::size_t size) = 0;
    virtual QByteArray takeResult() = 0;  // and starts anew
};

namespace {

class InstructionSha1 final : public Sha1::Context {
public:
    void add(const unsigned char* data, std::size_t size) override
    {
        m_length += size;
        if (m_buffered > 0) {
            const std::size_t part = std::min(size, kBlock - m_buffered);
            std::memcpy(m_buffer.data() + m_buffered, data, part);
            m_buffered += part;
            data += part;
            size -= part;
            if (m_buffered < kBlock)
                return;
            sha1Blocks(m_state.data(), m_buffer.data(), 1);
            m_buffered = 0;
        }
        sha1Blocks(m_state.data(), data, qsizetype(size / kBlock));
        data += size / kBlock * kBlock;
        m_buffered = size % kBlock;
        std::memcpy(m_buffer.data(), data, m_buffered);
    }

    QByteArray takeResult() override
    {
        // A one bit, zeros up to 8 bytes short of a block's end, the length in bits, big-endian.
        const quint64 bits = m_length * 8;
        std::array<unsigned char, 2 * kBlock> tail{};
        std::memcpy(tail.data(), m_buffer.data(), m_buffered);
        tail[m_buffered] = 0x80;
        const std::size_t blocks = m_buffered + 9 <= kBlock ? 1 : 2;
        for (int i = 0; i < 8; ++i)
            tail[blocks * kBlock - 1 - std::size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
        sha1Blocks(m_state.data(), tail.data(), qsizetype(blocks));
        QByteArray digest(20, Qt::Uninitialized);
        for (int i = 0; i < 20; ++i)
            digest[i] = char(m_state[std::size_t(i / 4)] >> (24 - 8 * (i % 4)));
        *this = InstructionSha1();
        return digest;
    }

private:
    static constexpr std::size_t kBlock = 64;
    std::array<quint32, 5> m_state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    std::array<unsigned char, kBlock> m_buffer{};
    std::size_t m_buffered = 0;
    quint64 m_length = 0;
};

class LibcryptoSha1 final : public Sha1::Context {
public:
    LibcryptoSha1()
    {
        if (!m_md || m_crypto.init(m_md, m_crypto.sha1(), nullptr) != 1)
            qFatal("SHA-1 is not available from libcrypto");
    }
    ~LibcryptoSha1() override { m_crypto.freeContext(m_md); }
    Q_DISABLE_COPY_MOVE(LibcryptoSha1)

    void add(const unsigned char* data, std::size_t size) override { m_crypto.update(m_md, data, size); }

    QByteArray takeResult() override
    {
        QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
        unsigned int length = 0;
        m_crypto.final(m_md, reinterpret_cast<unsigned char*>(digest.data()), &length);
        digest.truncate(int(length));
        m_crypto.init(m_md, m_crypto.sha1(), nullptr);
        return digest;
    }

private:
    const Crypto& m_crypto = Crypto::get();
    EVP_MD_CTX* m_md = m_crypto.newContext();
};

std::unique_ptr<Sha1::Context> newSha1Context(Sha1::Code code)
{
    if (code == Sha1::Code::Fastest && sha1BlocksAvailable())
        return std::make_unique<InstructionSha1>();
    return std::make_unique<LibcryptoSha1>();
}

}  // namespace

Sha1::Sha1(Code code) : m_context(newSha1Context(code))
{
}

Sha1::~Sha1() = default;

void Sha1::add(const char* data, qint64 size)
{
    m_context->add(reinterpret_cast<const unsigned char*>(data), std::size_t(size));
}

QByteArray Sha1::takeResult()
{
    return m_context->takeResult();
}

Sha1Preload::Sha1Preload()
{
    // With the processor's instructions nothing needs loading.
    if (!sha1BlocksAvailable())
        m_thread = startWorkerThread([] { const Sha1 ready; });
}

Sha1Preload::~Sha1Preload()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Checksum::add(const char* data, qint64 size)
{
    m_crc32 = quint32(crc32_z(m_crc32, reinterpret_cast<const Bytef*>(data), z_size_t(size)));
    m_sha1.add(data, size);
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

BlockWorker::BlockWorker(Work work) : m_work(std::move(work)), m_thread(startWorkerThread([this] { run(); }))
{
}

BlockWorker::~BlockWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BlockWorker::start(const char* data, qint64 size)
{
    wait();
    {
        const std::lock_guard lock(m_mutex);
        m_data = data;
        m_size = size;
        m_pending = true;
    }
    m_changed.notify_all();
}

void BlockWorker::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending; });
}

void BlockWorker::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending || m_stop; });
        if (m_stop)
            return;
        const char* data = m_data;
        const qint64 size = m_size;
        lock.unlock();
        m_work(data, size);
        lock.lock();
        m_pending = false;
        m_changed.notify_all();
    }
}

QByteArray BackgroundSha1::takeResult()
{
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
