// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/VerifyDump.h"

#include "chip/BurnedSums.h"
#include "chip/RepeatedFile.h"
#include "core/FileSystem.h"
#include "model/ByteLanes.h"
#include "model/RepeatedRead.h"
#include "model/SlotFile.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>
#include <bit>
#include <cstring>
#include <list>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace quorlix {

namespace {

constexpr qint64 kBlockSize = 1024 * 1024;

// The checksums of the dump's banks, computed on a thread of their own while the next bytes are read
// and compared. A block handed over is a part of one bank or a run of whole small banks: the thread
// splits it at the banks' ends, so that small banks cost one hand-over per run, not one per bank.
// CRC32 and byte sums only unless SHA-1 is wanted as well.
class BankSums final {
public:
    BankSums(qint64 bankSize, bool withSha1) : m_bankSize(bankSize), m_withSha1(withSha1) {}

    void start(const char* data, qint64 size) { m_worker.start(data, size); }

    // Without SHA-1: the CRC32 and byte sums of the current bank so far; waits for the last block first.
    ChecksumResult soFar()
    {
        m_worker.wait();
        return {m_inBank, m_crc32, {}, m_bytes};
    }

    // The sums of every bank completed, in order; waits for the last block first.
    const QList<ChecksumResult>& banks()
    {
        m_worker.wait();
        return m_banks;
    }

private:
    void add(const char* data, qint64 size)
    {
        while (size > 0) {
            const qint64 piece = qMin(size, m_bankSize - m_inBank);
            if (m_withSha1) {
                m_sum.add(data, piece);
            } else {
                m_crc32 = addToCrc32(m_crc32, data, piece);
                m_bytes.add(data, piece, m_inBank);
            }
            m_inBank += piece;
            data += piece;
            size -= piece;
            if (m_inBank == m_bankSize) {
                m_banks.append(m_withSha1 ? m_sum.takeResult() : ChecksumResult{m_inBank, m_crc32, {}, m_bytes});
                m_crc32 = 0;
                m_bytes = {};
                m_inBank = 0;
            }
        }
    }

    const qint64 m_bankSize;
    const bool m_withSha1;
    Checksum m_sum;
    quint32 m_crc32 = 0;
    ByteSums m_bytes;
    qint64 m_inBank = 0;
    QList<ChecksumResult> m_banks;
    BlockWorker m_worker{[this](const char* data, qint64 size) { add(data, size); }};
};

// Reads exactly size bytes of the file of that role at name; else why not: the file's reason, or
// that it ended first.
Result<void, CheckFailure> readExactly(QFile& file, char* data, qint64 size, CheckFailure::Role role,
                                       const QString& name)
{
    for (qint64 done = 0; done < size;) {
        const qint64 read = file.read(data + done, size - done);
        if (read < 0)
            return unexpected(unreadable(role, name, CheckFailure::Problem::System, file.errorString()));
        if (read == 0)
            return unexpected(unreadable(role, name, CheckFailure::Problem::BecameShorter));
        done += read;
    }
    return {};
}

// The offset of the first differing byte and the count of differing bytes of two blocks that differ.
void countDifferences(const char* a, const char* b, qint64 size, qint64& first, qint64& count)
{
    qint64 at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 x = 0;
        quint64 y = 0;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x == y)
            continue;
        const quint64 differing = nonZeroBytes(x ^ y);
        if (first < 0)
            first = at + std::countr_zero(differing) / 8;
        count += byteCount(differing);
    }
    for (; at < size; ++at) {
        if (a[at] != b[at]) {
            if (first < 0)
                first = at;
            ++count;
        }
    }
}

// The mode of otherModes whose size a dump of size bytes has, if any.
std::optional<EPROMMode> fittingMode(const EPROMMode& mode, const QList<EPROMMode>& otherModes, qint64 size)
{
    for (const EPROMMode& other : otherModes) {
        if (other.id != mode.id && other.binCount > 0 && qint64(other.binCount) * other.binFileSize == size)
            return other;
    }
    return std::nullopt;
}

// The dump and the slot files mapped into memory, for diagnosing the banks that differ; a short
// file is read into memory instead, padded up to the bank's size, and so is a file expected with its
// 16-bit words swapped, which are swapped there.
class MappedBytes final {
public:
    // Reads the fileSize bytes of the slot file at path, followed by padByte (or the file again,
    // when repeated) up to size bytes, the pairs of bytes swapped where asked; why it cannot be read.
    Result<void, CheckFailure> readPadded(const QString& path, qint64 fileSize, qint64 size, quint8 padByte,
                                          bool swapped, bool repeated)
    {
        std::vector<char>& bytes = m_padded.emplace_back(std::size_t(size), char(padByte));
        QFile file;
        if (const Result<void> opened = openForReading(file, path); !opened)
            return unexpected(
                unreadable(CheckFailure::Role::File, path, CheckFailure::Problem::System, opened.error()));
        if (const Result<void, CheckFailure> read =
                readExactly(file, bytes.data(), fileSize, CheckFailure::Role::File, path);
            !read)
            return read;
        for (qint64 at = fileSize; repeated && at < size; at += fileSize)
            std::copy_n(bytes.data(), fileSize, bytes.data() + at);
        if (swapped)
            swapBytePairs(bytes);
        m_bytes.push_back(Bytes(reinterpret_cast<const uchar*>(bytes.data()), bytes.size()));
        return {};
    }

    // Maps the file of that role at path, named name; why it cannot be read.
    Result<void, CheckFailure> map(CheckFailure::Role role, const QString& name, const QString& path, qint64 size)
    {
        QFile& file = *m_files.emplace_back(std::make_unique<QFile>());
        if (const Result<void> opened = openForReading(file, path); !opened)
            return unexpected(unreadable(role, name, CheckFailure::Problem::System, opened.error()));
        const uchar* bytes = size > 0 ? file.map(0, size) : nullptr;
        if (size > 0 && !bytes)
            return unexpected(unreadable(role, name, CheckFailure::Problem::System, file.errorString()));
        m_bytes.push_back(Bytes(bytes, std::size_t(size)));
        return {};
    }

    Bytes operator[](std::size_t index) const { return m_bytes[index]; }
    std::span<const Bytes> from(std::size_t index) const { return std::span<const Bytes>(m_bytes).subspan(index); }

private:
    std::vector<std::unique_ptr<QFile>> m_files;
    std::list<std::vector<char>> m_padded;  // a list: its buffers stay where they are
    std::vector<Bytes> m_bytes;
};

// The order of the chips' dumps (1 the first given) in which the bank's bytes are its file's; nothing
// when none other than the order given is.
std::optional<std::vector<int>> fittingLaneOrder(Bytes bank, Bytes file, const ByteLayout& layout)
{
    const ByteLayout lanesOnly{false, layout.interleave};
    const std::size_t laneSize = bank.size() / std::size_t(layout.chips());
    std::vector<QByteArray> lanes(std::size_t(layout.chips()), QByteArray(qsizetype(laneSize), Qt::Uninitialized));
    std::vector<char*> split;
    for (QByteArray& lane : lanes)
        split.push_back(lane.data());
    splitLanes({reinterpret_cast<const char*>(bank.data()), bank.size()}, lanesOnly, split);
    std::vector<int> order(std::size_t(layout.chips()));
    std::iota(order.begin(), order.end(), 1);
    QByteArray joined(qsizetype(bank.size()), Qt::Uninitialized);
    while (std::next_permutation(order.begin(), order.end())) {
        // Lane k holds the dump given as order[k]: the one at split position order[k] - 1.
        std::vector<const char*> reordered;
        for (const int chip : order)
            reordered.push_back(lanes[std::size_t(chip - 1)].constData());
        joinLanes(reordered, lanesOnly, {joined.data(), std::size_t(joined.size())});
        if (std::memcmp(joined.constData(), file.data(), file.size()) == 0)
            return order;
    }
    return std::nullopt;
}

// Diagnoses bank index of a dump of that layout: as any bank, and where the layout has several chips,
// whether another order of the chips' dumps gives its file.
void diagnoseLaidOutBank(BankVerdict& bank, Bytes dump, std::span<const Bytes> files, qsizetype index,
                         const ByteLayout& layout)
{
    BankDiagnosis& diagnosis = bank.diagnosis;
    diagnosis = diagnoseBank(dump, files, index);
    diagnosis.expectedSwapped = layout.byteSwap;
    if (layout.chips() == 1)
        return;
    // Chips given in another order; for some orders (2,1 of 2x8) that is a byte swap as well.
    const std::size_t bankSize = files[std::size_t(index)].size();
    const Bytes bytes = dump.subspan(std::size_t(index) * bankSize, bankSize);
    if (std::optional<std::vector<int>> order = fittingLaneOrder(bytes, files[std::size_t(index)], layout)) {
        const bool byteSwapped = diagnosis.kind == DiagnosisKind::ByteSwapped;
        diagnosis = BankDiagnosis{};
        diagnosis.kind = DiagnosisKind::LanesSwapped;
        diagnosis.bytes = bank.differingBytes;
        diagnosis.laneOrder = std::move(*order);
        diagnosis.sameAsByteSwap = byteSwapped;
    }
}

// Tells why each differing bank differs; why the dump or a file could not be read again. A bank
// whose short file matches and whose padding differs says that and no more.
Result<void, CheckFailure> diagnoseBanks(const VerifyRequest& request, const std::vector<SlotCheck>& files,
                                         VerifyOutcome& outcome)
{
    if (outcome.matching() == outcome.banks.size())
        return {};
    const qint64 bankSize = request.mode.binFileSize;
    MappedBytes mapped;
    if (const Result<void, CheckFailure> dump =
            mapped.map(CheckFailure::Role::Dump, request.dumpName, request.dumpPath, outcome.dumpSize);
        !dump)
        return dump;
    for (qsizetype i = 0; i < request.bankFiles.size(); ++i) {
        const QString& path = request.bankFiles[i].binFile;
        const qint64 fileSize = files[std::size_t(i)].size;
        const bool swapped = request.layout.byteSwap;
        const Result<void, CheckFailure> file =
            fileSize < bankSize || swapped ? mapped.readPadded(path, fileSize, bankSize, request.padByte.value_or(0xFF),
                                                               swapped, request.repeatShortFiles)
                                           : mapped.map(CheckFailure::Role::File, path, path, bankSize);
        if (!file)
            return file;
    }
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        BankVerdict& bank = outcome.banks[i];
        if (bank.matches)
            continue;
        if (bank.firstDifference >= files[std::size_t(i)].size) {
            bank.diagnosis.kind = DiagnosisKind::PaddingDiffers;
            bank.diagnosis.paddingFrom = bank.firstDifference;
            diagnoseRepeatedFile(bank.diagnosis, mapped[0].subspan(std::size_t(i * bankSize), std::size_t(bankSize)),
                                 mapped[std::size_t(i) + 1].first(std::size_t(files[std::size_t(i)].size)));
        } else {
            diagnoseLaidOutBank(bank, mapped[0], mapped.from(1), i, request.layout);
        }
    }
    return {};
}

}  // namespace

qsizetype VerifyOutcome::matching() const
{
    return std::count_if(banks.begin(), banks.end(), [](const BankVerdict& bank) { return bank.matches; });
}

Result<void, CheckFailure> checkDumpSize(const QString& dumpName, qint64 size, const EPROMMode& mode,
                                         const QList<EPROMMode>& otherModes)
{
    if (size == qint64(mode.binCount) * mode.binFileSize)
        return {};
    CheckFailure failure{CheckFailure::Kind::DumpSize, dumpName};
    failure.size = size;
    failure.mode = mode;
    failure.fittingMode = fittingMode(mode, otherModes, size);
    return unexpected(failure);
}

namespace {

// The dump opened for reading and the checked slot files; else the first refusal.
struct CheckedRequest {
    std::unique_ptr<QFile> dump;
    std::vector<SlotCheck> files;
};

Result<CheckedRequest, CheckFailure> checked(const VerifyRequest& request)
{
    const EPROMMode& mode = request.mode;
    if (mode.binCount <= 0 || mode.binFileSize < 0) {
        CheckFailure failure{CheckFailure::Kind::NoBanksToVerify};
        failure.mode = mode;
        return unexpected(failure);
    }
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (!isRegularFile(request.dumpPath))
        return unexpected(notARegularFile(CheckFailure::Role::Dump, request.dumpName, request.dumpPath));
    CheckedRequest result{std::make_unique<QFile>(), {}};
    if (const Result<void> opened = openForReading(*result.dump, request.dumpPath, QIODevice::Unbuffered); !opened)
        return unexpected(
            unreadable(CheckFailure::Role::Dump, request.dumpName, CheckFailure::Problem::System, opened.error()));
    if (const Result<void, CheckFailure> sized =
            checkDumpSize(request.dumpName, result.dump->size(), mode, request.otherModes);
        !sized)
        return unexpected(sized.error());
    Result<std::vector<SlotCheck>, SlotFailure> files =
        checkSlots(request.bankFiles, qint32(mode.binFileSize), request.padByte, request.repeatShortFiles);
    if (!files) {
        CheckFailure failure{CheckFailure::Kind::SlotFile};
        failure.slot = files.error();
        return unexpected(failure);
    }
    result.files = std::move(*files);
    return result;
}

}  // namespace

Result<void, CheckFailure> checkVerifyRequest(const VerifyRequest& request)
{
    if (const Result<CheckedRequest, CheckFailure> checks = checked(request); !checks)
        return unexpected(checks.error());
    return {};
}

Result<VerifyOutcome, CheckFailure> verifyDump(const VerifyRequest& request, ProgressSink& progress)
{
    Result<CheckedRequest, CheckFailure> checks = checked(request);
    if (!checks)
        return unexpected(checks.error());
    VerifyOutcome outcome;
    const EPROMMode& mode = request.mode;
    QFile& dump = *checks->dump;
    std::vector<SlotCheck>& files = checks->files;
    const qint64 bankSize = mode.binFileSize;
    if (bankSize % request.layout.groupSize() != 0) {
        CheckFailure failure{CheckFailure::Kind::SlotSizeNotInLayout};
        failure.mode = mode;
        failure.layout = request.layout;
        return unexpected(failure);
    }
    outcome.dumpSize = dump.size();

    // The dump is read in blocks of up to kBlockSize: a part of a large bank, or a run of whole small
    // banks, each compared with its file and handed to the bank sums at once.
    const qint64 runBanks = bankSize > 0 && bankSize < kBlockSize ? kBlockSize / bankSize : 1;
    const qint64 blockSize = qMin(bankSize * runBanks, kBlockSize);
    // The blocks outlive the bank sums: a return half-way (a cancel, a read failure) ends the sums'
    // thread, which may still be hashing the last block handed over, before the blocks go.
    std::vector<char> dumpBlocks[2] = {std::vector<char>(std::size_t(blockSize)),
                                       std::vector<char>(std::size_t(blockSize))};
    BankSums bankSums(bankSize, request.withSha1);
    Checksum fileSum;  // with SHA-1: the file's checksums, fed beside the bank's
    std::vector<char> fileBlock(std::size_t(qMin(bankSize, kBlockSize)));
    const qint64 total = qint64(mode.binCount) * bankSize;
    std::shared_ptr<SlotFile> file;
    BankVerdict verdict;
    ChecksumResult fileSoFar;  // without SHA-1: the file's CRC32 and byte sums, from the first difference on
    QList<ChecksumResult> fileSums;
    int current = 0;
    for (qint64 done = 0; done < total;) {
        if (progress.cancelled())
            return unexpected(CheckFailure{CheckFailure::Kind::Cancelled});
        const qint64 inBank = done % bankSize;
        const qint64 n = qMin(total - done, runBanks > 1 ? blockSize : qMin(blockSize, bankSize - inBank));
        char* const block = dumpBlocks[current].data();
        // The other buffer may still be hashed; this one is free once start() of the last block returned.
        if (const Result<void, CheckFailure> read =
                readExactly(dump, block, n, CheckFailure::Role::Dump, request.dumpName);
            !read)
            return unexpected(read.error());
        for (qint64 offset = 0; offset < n;) {
            const qsizetype i = qsizetype((done + offset) / bankSize);
            const qint64 at = (done + offset) % bankSize;
            const qint64 piece = qMin(n - offset, bankSize - at);
            const CompileSlot& slot = request.bankFiles[i];
            SlotCheck& check = files[std::size_t(i)];
            if (at == 0) {
                file = check.takeFile(slot.path);
                if (!file->isOpen())
                    return unexpected(file->failure().isEmpty()
                                          ? unreadable(CheckFailure::Role::File, slot.binFile,
                                                       CheckFailure::Problem::MissingOrUnreadable)
                                          : unreadable(CheckFailure::Role::File, slot.binFile,
                                                       CheckFailure::Problem::System, file->failure()));
                verdict = {};
                fileSoFar = {};
            }
            // Past the end of a short file, the bank should hold the padding byte.
            const qint64 fromFile = std::clamp<qint64>(check.size - at, 0, piece);
            const Result<qint64> read = file->read(fileBlock.data(), fromFile);
            if (!read || *read < fromFile)
                return unexpected(
                    read ? unreadable(CheckFailure::Role::File, slot.binFile, CheckFailure::Problem::BecameShorter)
                         : unreadable(CheckFailure::Role::File, slot.binFile, CheckFailure::Problem::System,
                                      read.error()));
            if (fromFile < piece && request.repeatShortFiles) {
                if (const Result<void> again = readRepeated(file->handle(), check.size, at + fromFile,
                                                            fileBlock.data() + fromFile, piece - fromFile);
                    !again)
                    return unexpected(
                        again.error().isEmpty()
                            ? unreadable(CheckFailure::Role::File, slot.binFile, CheckFailure::Problem::BecameShorter)
                            : unreadable(CheckFailure::Role::File, slot.binFile, CheckFailure::Problem::System,
                                         again.error()));
            } else if (fromFile < piece) {
                std::fill(fileBlock.begin() + fromFile, fileBlock.begin() + piece, char(*request.padByte));
            }
            // Pieces are whole 16-bit words: the bank size is even with a swap.
            if (request.layout.byteSwap)
                swapBytePairs({fileBlock.data(), std::size_t(piece)});
            const char* const bank = block + offset;
            if (std::memcmp(bank, fileBlock.data(), std::size_t(piece)) != 0) {
                qint64 first = -1;
                countDifferences(bank, fileBlock.data(), piece, first, verdict.differingBytes);
                // Up to here file and bank are equal: the file's sums so far are the bank's.
                if (verdict.firstDifference < 0) {
                    verdict.firstDifference = at + first;
                    if (at > 0)
                        fileSoFar = bankSums.soFar();
                }
            }
            if (request.withSha1)
                fileSum.add(fileBlock.data(), piece);
            else if (verdict.firstDifference >= 0) {
                fileSoFar.crc32 = addToCrc32(fileSoFar.crc32, fileBlock.data(), piece);
                fileSoFar.bytes.add(fileBlock.data(), piece, at);
            }
            offset += piece;
            if (at + piece < bankSize)
                continue;
            // The bank is compared; its own sums come from the worker at the end.
            verdict.matches = verdict.firstDifference < 0;
            outcome.banks.append(verdict);
            fileSums.append(request.withSha1 ? fileSum.takeResult() : fileSoFar);
            file.reset();
        }
        bankSums.start(block, n);
        current ^= 1;
        done += n;
        progress.update(done, request.bankFiles[qsizetype((done - 1) / bankSize)].switchPosition);
    }
    // Banks of no bytes are compared without a read.
    for (qsizetype i = outcome.banks.size(); i < mode.binCount; ++i) {
        outcome.banks.append({true, -1, 0, {}, {}, {}});
        fileSums.append(request.withSha1 ? fileSum.takeResult() : ChecksumResult{});
    }
    const QList<ChecksumResult>& sums = bankSums.banks();
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        BankVerdict& bank = outcome.banks[i];
        bank.bankSum = i < sums.size() ? sums[i] : fileSums[i];
        bank.bankSum.size = bankSize;
        bank.fileSum = request.withSha1 || !bank.matches ? fileSums[i] : bank.bankSum;
        bank.fileSum.size = bankSize;
    }

    if (const Result<void, CheckFailure> diagnosed = diagnoseBanks(request, files, outcome); !diagnosed)
        return unexpected(diagnosed.error());
    if (const Result<void, CheckFailure> own = addOwnFileSums(request, outcome); !own)
        return unexpected(own.error());
    return outcome;
}

}  // namespace quorlix
