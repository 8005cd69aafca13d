// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BurnedSums.h"

#include "chip/VerifyDump.h"
#include "core/FileSystem.h"
#include "model/ByteLanes.h"

#include <QFile>

namespace quorlix {

// Gives the checksums that a byte-swapped burn calls for: burnedBankSum() builds the whole bank in
// memory, filled and then swapped, and sums it, while addOwnFileSums() adds the sums of the
// unswapped files to a verify's banks.
Result<ChecksumResult> burnedBankSum(const QString& path, qint64 bankSize, const BankFill& fill)
{
    QFile file;
    if (const Result<void> opened = openForReading(file, path); !opened)
        return unexpected(opened.error());
    QByteArray bytes = file.read(bankSize);
    // A failed read can also return fewer bytes, which would otherwise pass for a short file and
    // be padded.
    if (file.error() != QFileDevice::NoError)
        return unexpected(file.errorString());
    const qsizetype fileSize = bytes.size();
    // The division rounds down and the padding takes the rest: a 3-byte file in an 8-byte bank
    // gives 6 bytes, then 2 of padding. An empty file is not repeated, which would divide by 0.
    if (fill.repeat && fileSize > 0)
        bytes = bytes.repeated(qsizetype(bankSize) / fileSize);
    bytes.append(QByteArray(qsizetype(bankSize) - bytes.size(), char(fill.padByte.value_or(0xFF))));
    swapBytePairs({bytes.data(), std::size_t(bytes.size() & ~qsizetype(1))});
    Checksum sum;
    sum.add(bytes.constData(), bytes.size());
    return sum.takeResult();
}

Result<void, CheckFailure> addOwnFileSums(const VerifyRequest& request, VerifyOutcome& outcome)
{
    if (!request.layout.byteSwap)
        return {};
    for (qsizetype i = 0; i < outcome.banks.size() && i < request.bankFiles.size(); ++i) {
        const QString& path = request.bankFiles[i].binFile;
        const Result<ChecksumResult> own = checksumFile(path);
        if (!own)
            return unexpected(unreadable(CheckFailure::Role::File, path, CheckFailure::Problem::System, own.error()));
        outcome.banks[i].ownFileSum = *own;
    }
    return {};
}

}  // namespace quorlix
