/*
 * Computes CRC32 and SHA-1 sums, of blocks handed over one at a time or of a whole file. zlib does
 * the CRC32; SHA-1 comes from libcrypto, reached through a table of function pointers that is
 * filled when the first SHA-1 object is made. Taking a result also resets the sum, so one object
 * can serve a run of files or banks. BlockWorker moves the work on a block to a second thread, one
 * block at a time, and a result may be taken only after its wait().
 */
#include "cli/Checksum.h"

#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "core/SignalsHeld.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <dlfcn.h>
#include <vector>
#include <zlib.h>

namespace quorlix {

namespace {

constexpr qint64 kFileBlockSize = 256 * 1024;

}  // namespace

// Padded to eight digits, so a CRC of 0x1A2B gives "00001A2B".
QString ChecksumResult::crc32Hex() const
{
    return QStringLiteral("%1").arg(crc32, 8, 16, QLatin1Char('0')).toUpper();
}

QString ChecksumResult::sha1Hex() const
{
    return QString::fromLatin1(sha1.toHex());
}

// Gives the CRC of A followed by B from their two CRCs, without their bytes. lengthB is the length
// of the second part, and the order of the parts matters. Starting from 0, the CRC of no bytes,
// the parts of an image can be folded in one after another.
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

    // The static local is initialised once even when several threads arrive together: the later
    // ones wait for the load. Sha1Preload relies on this.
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
        // The handle is never closed, so the pointers stay valid until the program ends. RTLD_NOW
        // binds the library's symbols here and not in the middle of a checksum.
        void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            qFatal("SHA-1 is not available: %s", dlerror());
        // Checksums need no configuration file, and nothing to tidy up at the exit, which would
        // only delay it.
        decltype(&OPENSSL_init_crypto) initialize = nullptr;
        resolve(library, "OPENSSL_init_crypto", initialize);
        // Must come before the other libcrypto calls: the first of them would otherwise initialise
        // the library with its defaults, and these flags would come too late.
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

// crypto is declared before md because members are initialised in that order and md is made
// through it.
struct Sha1::Context {
    const Crypto& crypto = Crypto::get();
    EVP_MD_CTX* md = crypto.newContext();
    ~Context() { crypto.freeContext(md); }
};

Sha1::Sha1() : m_context(std::make_unique<Context>())
{
    if (!m_context->md || m_context->crypto.init(m_context->md, m_context->crypto.sha1(), nullptr) != 1)
        qFatal("SHA-1 is not available from libcrypto");
}

Sha1::~Sha1() = default;

void Sha1::add(const char* data, qint64 size)
{
    m_context->crypto.update(m_context->md, data, std::size_t(size));
}

// The buffer has room for libcrypto's longest digest and is cut to the length reported, 20 bytes
// for SHA-1. A finished context takes no more data until it is initialised again, hence the init
// at the end.
QByteArray Sha1::takeResult()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    m_context->crypto.final(m_context->md, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(int(length));
    m_context->crypto.init(m_context->md, m_context->crypto.sha1(), nullptr);
    return digest;
}

// Makes and drops a Sha1 on another thread just to have the library loaded. A Sha1 made meanwhile
// waits for that load and does not start a second one.
Sha1Preload::Sha1Preload() : m_thread(startWorkerThread([] { const Sha1 ready; }))
{
}

Sha1Preload::~Sha1Preload()
{
    m_thread.join();
}

void Checksum::add(const char* data, qint64 size)
{
    m_crc32 = quint32(crc32_z(m_crc32, reinterpret_cast<const Bytef*>(data), z_size_t(size)));
    m_sha1.add(data, size);
    m_size += size;
}

ChecksumResult Checksum::takeResult()
{
    ChecksumResult result{m_size, m_crc32, m_sha1.takeResult()};
    m_size = 0;
    m_crc32 = 0;
    return result;
}

BlockWorker::BlockWorker(Work work) : m_work(std::move(work)), m_thread(startWorkerThread([this] { run(); }))
{
}

// run() looks at m_stop before it takes a block, so one that is still pending may be dropped. Call
// wait() first where its result matters.
BlockWorker::~BlockWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Only the pointer is handed over, so the bytes must stay unchanged until wait() or the next
// start() returns.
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
        // The work runs without the lock, and m_pending stays true until it is done. That keeps
        // start() from replacing the block and wait() from returning too early.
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

FileChecksum checksumFile(const QString& path)
{
    if (!isRegularFile(path))
        return {false, {}, pathExists(path) ? QStringLiteral("Not a regular file") : QStringLiteral("No such file")};
    QFile file;
    QString reason;
    if (!openForReading(file, path, QIODevice::Unbuffered, &reason))
        return {false, {}, reason};
    Checksum sum;
    std::vector<char> block(static_cast<std::size_t>(kFileBlockSize));
    for (;;) {
        const qint64 read = file.read(block.data(), kFileBlockSize);
        // A read error discards the sum so far; a read of 0 is the end of the file. An empty file
        // is thus a success with size 0 and CRC 0.
        if (read < 0)
            return {false, {}, file.errorString()};
        if (read == 0)
            break;
        sum.add(block.data(), read);
    }
    return {true, sum.takeResult(), {}};
}

quint32 addToCrc32(quint32 crc, const char* data, qint64 size)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), z_size_t(size)));
}

}  // namespace quorlix
