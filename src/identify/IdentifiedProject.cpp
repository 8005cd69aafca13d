// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "identify/IdentifiedProject.h"

#include "core/BankOrder.h"
#include "core/FileSystem.h"
#include "core/SafeFileBatch.h"
#include "model/ByteLanes.h"

#include <QFile>

#include <vector>

namespace quorlix {

namespace {

// Whether compiling the bank's file in the reading's mode gives the bank as the dump holds it: a
// file found byte for byte in the reading the mode compiles (swapped where the mode swaps), or found
// byte-swapped in the other one.
bool compilesBack(const DumpReading& reading, const BankIdentity& bank)
{
    // Leaves out erased and unknown banks and those named by the hash list alone, none of which
    // has a file to compile.
    if (bank.name.file.isEmpty())
        return false;
    // Two swaps cancel out. If the mode swaps and the dump was read as it is, a file found
    // ByteSwapped is right: the compile swaps it into the dump's bytes. If the reading was swapped
    // as well, the file must be found as Itself. A Repeated bank fails both cases.
    const bool sameSwap = reading.byteSwapped == reading.mode.byteSwap;
    return (bank.foundAs == FoundAs::Itself && sameSwap) || (bank.foundAs == FoundAs::ByteSwapped && !sameSwap);
}

}  // namespace

// A bank without such a file still gets an entry, so the index in the list stays the bank's
// number; banksWithoutFile relies on that.
QStringList rebuildingFiles(const DumpReading& reading)
{
    QStringList files;
    for (const BankIdentity& bank : reading.banks)
        files.append(compilesBack(reading, bank) ? bank.name.file : QString());
    return files;
}

QList<qsizetype> banksWithoutFile(const DumpReading& reading)
{
    QList<qsizetype> banks;
    const QStringList files = rebuildingFiles(reading);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i].isEmpty())
            banks.append(i);
    }
    return banks;
}

Result<void, IdentifyFailure> extractBanks(const QString& dumpPath, const DumpReading& reading,
                                           const QList<qsizetype>& banks, const QStringList& paths)
{
    const auto unreadableDump = [&dumpPath](CheckFailure::Problem problem, const QString& reason) {
        return unexpected(IdentifyFailure{IdentifyFailure::Kind::Check,
                                          unreadable(CheckFailure::Role::Dump, dumpPath, problem, reason),
                                          dumpPath,
                                          {},
                                          std::nullopt,
                                          true});
    };
    QFile dump;
    if (const Result<void> opened = openForReading(dump, dumpPath); !opened)
        return unreadableDump(CheckFailure::Problem::System, opened.error());
    // The identity is taken from the open handle, not from the path, so it is that of the very
    // file the banks are read from. It is handed to the batch before open().
    QList<ProtectedFile> protectedFiles;
    if (const std::optional<FileIdentity> identity = openFileIdentity(dump.handle()))
        protectedFiles.append({*identity, dumpPath});
    // All paths are tested before the batch is opened, so one taken path stops the whole set while
    // nothing is written yet.
    for (const QString& path : paths) {
        if (pathExists(path))
            return unexpected(IdentifyFailure{IdentifyFailure::Kind::FileExists, {}, path, {}, std::nullopt, true});
    }
    SafeFileBatch batch(paths);
    batch.setProtectedFiles(protectedFiles);
    batch.setOrigin({SetOrigin::Kind::Split, dumpPath});
    // The failure's index is a place in paths, which is how the message gets the path of the file
    // concerned.
    const auto failed = [&paths](const SafeFileBatch::Failure& failure) {
        return unexpected(IdentifyFailure{
            IdentifyFailure::Kind::BankNotWritten, {}, paths[failure.index], failure.reason, failure.left, true});
    };
    if (const Result<void, SafeFileBatch::Failure> opened = batch.open(); !opened)
        return failed(opened.error());
    const qint64 bankSize = reading.mode.binFileSize;
    std::vector<char> bytes(static_cast<std::size_t>(bankSize));
    for (qsizetype i = 0; i < banks.size(); ++i) {
        // Bank 3 of 65536 bytes starts at 196608. Seeking past the end of a file can succeed, so
        // the length read is tested too: a short read means that the dump no longer has the size
        // the reading was made from.
        if (!dump.seek(banks[i] * bankSize) || dump.read(bytes.data(), bankSize) != bankSize)
            return unreadableDump(CheckFailure::Problem::BecameShorter, {});
        // The compile swaps the file's words where the mode says so: the file holds them swapped back.
        if (reading.mode.byteSwap)
            swapBytePairs(bytes);
        // This returns before commit(), so there is no state of a partly replaced set to report
        // and the last field stays empty.
        if (const Result<void> written = batch.file(i).write(bytes.data(), bankSize); !written)
            return failed({i, written.error(), std::nullopt});
    }
    // Only a commit that succeeds ends in success. A failure here passes on in left where the
    // files stand, if the batch gives it.
    if (const Result<void, SafeFileBatch::Failure> committed = batch.commit(); !committed)
        return failed(committed.error());
    return {};
}

ProjectFile identifiedProject(const DumpReading& reading, const QStringList& slotFiles, const QString& title,
                              const QString& notes)
{
    ProjectFile project;
    project.epromMode = reading.mode.id;
    project.projectTitle = title;
    project.projectNotes = notes;
    // The files come bank by bank; a project lists them slot by slot.
    project.binFiles = slotFiles;
    // The copy above gives the list its length, so the loop can assign by slot in any order. If
    // bank 0 belongs in slot 3, slotFiles[0] goes to binFiles[3]. slotFiles therefore needs one
    // entry for each bank of the mode, empty ones included.
    for (qsizetype bank = 0; bank < slotFiles.size(); ++bank)
        project.binFiles[slotOfBank(reading.mode, bank)] = slotFiles[bank];
    return project;
}

}  // namespace quorlix
