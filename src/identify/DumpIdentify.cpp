// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "identify/DumpIdentify.h"

#include "core/BankOrder.h"
#include "core/FileSystem.h"
#include "core/PathText.h"
#include "model/ByteLanes.h"

#include <QFile>

#include <algorithm>
#include <tuple>
#include <vector>

namespace quorlix {

namespace {

qsizetype countOf(const DumpReading& reading, bool (BankIdentity::*what)() const)
{
    return std::count_if(reading.banks.begin(), reading.banks.end(),
                         [what](const BankIdentity& bank) { return (bank.*what)(); });
}

qsizetype countFoundAs(const DumpReading& reading, FoundAs foundAs)
{
    return std::count_if(reading.banks.begin(), reading.banks.end(),
                         [foundAs](const BankIdentity& bank) { return bank.foundAs == foundAs; });
}

// Larger is better.
auto rankOf(const DumpReading& reading)
{
    // Tuples compare from left to right, so a later count matters only when the earlier ones tie.
    // A reading with 3 banks named by content, 1 of them Itself, ranks (3, 1, 3) and beats one
    // with 2 Itself and 4 erased banks, (2, 2, 6). The negation puts the reading as read first in
    // a full tie.
    return std::make_tuple(countOf(reading, &BankIdentity::namedByContent), countFoundAs(reading, FoundAs::Itself),
                           reading.named(), !reading.byteSwapped);
}

// The dump must hold at least binCount * binFileSize bytes, as subspan does not check its bounds;
// identifyDump calls this only for modes whose product is exactly the dump's size.
DumpReading readIn(Bytes dump, const EPROMMode& mode, bool byteSwapped, const KnownBytes& known)
{
    DumpReading reading{mode, byteSwapped, inBankOrder(mode, switchLabels(mode.switchDisplay)), {}};
    const std::size_t bankSize = std::size_t(mode.binFileSize);
    // One buffer serves all banks. The view made from it holds only until the next assign, which
    // is enough because identifyBank keeps checksums and names, not the view.
    std::vector<char> swapped;
    for (qint16 i = 0; i < mode.binCount; ++i) {
        Bytes bank = dump.subspan(std::size_t(i) * bankSize, bankSize);
        if (byteSwapped) {
            swapped.assign(bank.begin(), bank.end());
            swapBytePairs(swapped);
            bank = Bytes(reinterpret_cast<const quint8*>(swapped.data()), swapped.size());
        }
        reading.banks.append(identifyBank(bank, known));
    }
    // Gives exactly one label per bank: missing ones become empty strings, surplus ones are
    // dropped.
    reading.labels.resize(mode.binCount);
    return reading;
}

}  // namespace

// Gives 0 for an empty list of modes; a scan with that limit takes only empty files.
qint64 largestBank(const QList<EPROMMode>& modes)
{
    qint64 largest = 0;
    for (const EPROMMode& mode : modes)
        largest = std::max<qint64>(largest, mode.binFileSize);
    return largest;
}

qsizetype DumpReading::named() const
{
    return countOf(*this, &BankIdentity::named);
}

std::vector<int> DumpReading::firstEqualBanks() const
{
    std::vector<int> first;
    for (qsizetype i = 0; i < banks.size(); ++i) {
        const ChecksumResult& sum = banks[i].sum;
        // Only the banks before i are searched, so a miss ends at position i and the bank names
        // itself. Banks A, B, A and an erased one give 0, 1, 0, -1. The size needs no test, since
        // all banks of a reading are equally long.
        const auto same = std::find_if(banks.begin(), banks.begin() + i, [&sum](const BankIdentity& other) {
            return other.sum.crc32 == sum.crc32 && other.sum.sha1 == sum.sha1;
        });
        first.push_back(banks[i].foundAs == FoundAs::Erased ? -1 : int(same - banks.begin()));
    }
    return first;
}

Result<DumpIdentification, IdentifyFailure> identifyDump(const QString& dumpPath, const QList<EPROMMode>& modes,
                                                         const KnownBytes& known)
{
    const auto unreadableDump = [&dumpPath](CheckFailure failure) {
        return unexpected(IdentifyFailure{IdentifyFailure::Kind::Check, std::move(failure), dumpPath});
    };
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (!isRegularFile(dumpPath))
        return unreadableDump(notARegularFile(CheckFailure::Role::Dump, dumpPath, dumpPath));
    // The mapping below lives only as long as this object, and every bank is a view into it, so
    // the file has to stay in scope until all readings are made.
    QFile file;
    if (const Result<void> opened = openForReading(file, dumpPath); !opened)
        return unreadableDump(
            unreadable(CheckFailure::Role::Dump, dumpPath, CheckFailure::Problem::System, opened.error()));
    DumpIdentification identification;
    identification.dumpSize = file.size();
    // Zero bytes cannot be mapped, so an empty dump gets a null pointer and an empty span. A null
    // pointer is a failure only when the size is above 0.
    const uchar* mapped = identification.dumpSize > 0 ? file.map(0, identification.dumpSize) : nullptr;
    if (identification.dumpSize > 0 && !mapped)
        return unreadableDump(
            unreadable(CheckFailure::Role::Dump, dumpPath, CheckFailure::Problem::System, file.errorString()));
    const Bytes dump(mapped, std::size_t(identification.dumpSize));
    for (const EPROMMode& mode : modes) {
        // The product is formed in 64 bits, so large images do not overflow. A mode of 4 banks of
        // 65536 bytes fits only a dump of exactly 262144 bytes.
        if (!mode.holdsImage() || qint64(mode.binCount) * mode.binFileSize != identification.dumpSize)
            continue;
        identification.readings.append(readIn(dump, mode, false, known));
        if (mode.binFileSize % 2 == 0)
            identification.readings.append(readIn(dump, mode, true, known));
    }
    // The sort must be stable: the rank says nothing about the mode, so readings of equal rank
    // keep the order in which the loop added them, which is that of the modes.
    std::stable_sort(identification.readings.begin(), identification.readings.end(),
                     [](const DumpReading& a, const DumpReading& b) { return rankOf(a) > rankOf(b); });
    return identification;
}

Result<DumpIdentification, IdentifyFailure> identifyWithFilesBeside(const QString& dumpPath,
                                                                    const QList<EPROMMode>& modes, const DatFile* dat)
{
    // The size limit saves reading files that are too long to be a bank of any of the modes.
    const Result<KnownFiles, IdentifyFailure> files = KnownFiles::scan({parentFolderOf(dumpPath)}, largestBank(modes));
    if (!files)
        return unexpected(files.error());
    // KnownBytes only points to the files, which live until this function returns. The result
    // keeps its own paths, so it may outlive them.
    return identifyDump(dumpPath, modes, KnownBytes(dat, &*files));
}

}  // namespace quorlix
