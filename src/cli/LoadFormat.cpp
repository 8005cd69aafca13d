// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/LoadFormat.h"

#include "cli/CliMessages.h"
#include "cli/SRecordLibrary.h"
#include "core/FileSystem.h"
#include "core/PathEncoding.h"
#include "report/Report.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace quorlix {

namespace {

// Bounds two buffers: the block that commit copies with, and the run of bytes that readLoadFile
// gathers before it writes. The second is tested before a record is appended, so a run can pass
// this size by up to one record.
constexpr qint64 kBlockSize = 256 * 1024;

QString systemError()
{
    return systemReason(errno);
}

// The library's messages name the program as a user sees it.
void nameProgramForLibrary()
{
    // Static, so that the pointer handed to the library stays valid for as long as the process
    // runs. The initializer of named makes the call happen once, however often this function is
    // entered.
    static QByteArray program = kProgramName.toLatin1();
    static char* const name = program.data();
    static const bool named = (srecord::progname_set(name), true);
    Q_UNUSED(named);
}

std::string libraryPath(const QString& path)
{
    return systemPath(path).toStdString();
}

// The first address in [start, start + size) where data differs from the byte that the covered
// ranges of the file already hold for it; nothing when they agree or hold none of them. Else the
// system's reason.
Result<std::optional<qint64>> firstConflict(int fd, const std::map<qint64, qint64>& covered, qint64 start,
                                            const char* data, qint64 size)
{
    const qint64 end = start + size;
    // upper_bound finds the first range that starts after start, but the one before it may still
    // reach past start, hence the step back. With ranges 0-16 and 32-48 and 32 bytes at 8, the
    // loop compares 8-16 and then 32-40.
    auto range = covered.upper_bound(start);
    if (range != covered.begin())
        --range;
    for (; range != covered.end() && range->first < end; ++range) {
        const qint64 from = qMax(range->first, start);
        const qint64 to = qMin(range->second, end);
        // The range stepped back to may end at or before start: 0-16 against data at 16 gives from
        // 16 and to 16, nothing to compare.
        if (from >= to)
            continue;
        std::vector<char> held(std::size_t(to - from));
        // pread may return fewer bytes than asked for, so the loop goes on until the whole overlap
        // is held.
        for (qint64 done = 0; done < to - from;) {
            const ssize_t read = ::pread(fd, held.data() + done, std::size_t(to - from - done), off_t(from + done));
            if (read < 0 && errno == EINTR)
                continue;
            // A return of 0 sets no errno, so the end of the file gets words of its own instead of
            // the system's reason.
            if (read <= 0)
                return unexpected(read < 0 ? systemError() : QStringLiteral("it ended early"));
            done += read;
        }
        const auto differs = std::mismatch(held.begin(), held.end(), data + (from - start)).first;
        if (differs != held.end())
            return std::optional<qint64>(from + (differs - held.begin()));
    }
    return std::optional<qint64>();
}

// An image target that encodes what it is given before passing it on. The order is open, then
// write for each piece, then commit. Pieces carry no address, so they must come in image order
// without gaps. Until commit the encoded text exists only in the anonymous file, and a failure
// before then leaves inner unopened.
class LoadFileTarget final : public ImageTarget {
public:
    LoadFileTarget(std::unique_ptr<ImageTarget> inner, LoadFormat format, qint64 imageSize)
        : m_inner(std::move(inner)), m_format(format), m_imageSize(imageSize)
    {
    }

    void setProtectedFiles(const QList<ProtectedFile>& files) override { m_inner->setProtectedFiles(files); }
    const SafeFileWriter* placedFile() const override { return m_inner->placedFile(); }
    Result<void> open() override
    {
        Result<AnonymousFile, AnonymousFileFailure> file = AnonymousFile::create();
        if (!file)
            return unexpected(anonymousFileFailureText(file.error()));
        m_file = std::move(*file);
        nameProgramForLibrary();
        const std::string path = libraryPath(m_file->path());
        // The library writes to the anonymous file by its path, while commit reads the same file
        // through its descriptor.
        m_output = m_format == LoadFormat::IntelHex ? srecord::output_file_intel::create(path)
                                                    : srecord::output_file_motorola::create(path);
        // S-records as wide as the image needs: S1/S2/S3 with the matching end record. Intel HEX always
        // with extended linear (32-bit) addresses, as srec_cat writes it: segment addresses reach only
        // 1 MiB, and after a file of plain 16-bit addresses the library leaves the end-of-file record
        // out of the next linear one.
        m_output->address_length_set(m_format == LoadFormat::IntelHex ? 4
                                     : m_imageSize <= 0x10000         ? 2
                                     : m_imageSize <= 0x1000000       ? 3
                                                                      : 4);
        m_output->notify_upper_bound((unsigned long)m_imageSize);
        // S-record readers expect a header record; Intel HEX has none.
        static const srecord::record::data_t kHeader[] = {'Q', 'u', 'o', 'r', 'l', 'i', 'x'};
        const srecord::record header(srecord::record::type_header, 0, kHeader, sizeof kHeader);
        m_output->write_header(&header);
        return {};
    }

    Result<void> write(const char* data, qint64 size) override
    {
        // The library takes an address with each piece; the count of bytes written so far supplies
        // it, starting at 0.
        m_output->write_data((unsigned long)m_address, data, std::size_t(size));
        m_address += size;
        return {};
    }

    Result<void> commit() override
    {
        // The library writes its closing records and closes the file when the output goes.
        m_output->write_execution_start_address();
        // This has to come before the length is taken and the copy starts, or both would miss
        // whatever the library had not yet written.
        m_output.reset();
        if (Result<void> opened = m_inner->open(); !opened)
            return opened;
        // The load file's own length is what the destination must have room for.
        if (struct stat details; ::fstat(m_file->descriptor(), &details) == 0) {
            if (Result<void> reserved = m_inner->reserve(qint64(details.st_size)); !reserved)
                return reserved;
        }
        std::vector<char> block(static_cast<std::size_t>(kBlockSize));
        for (qint64 offset = 0;;) {
            // pread takes its offset explicitly, so the copy starts at byte 0 wherever the
            // descriptor's own position stands.
            const ssize_t read = ::pread(m_file->descriptor(), block.data(), block.size(), off_t(offset));
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0)
                return unexpected(QStringLiteral("Cannot read the load file back: ") + systemError());
            if (read == 0)
                break;
            if (Result<void> written = m_inner->write(block.data(), read); !written)
                return written;
            offset += read;
        }
        return m_inner->commit();
    }

private:
    std::unique_ptr<ImageTarget> m_inner;
    LoadFormat m_format;
    // Picks the address width of S-records: 0x10000 bytes end at address 0xFFFF and fit two
    // address bytes, one byte more needs three.
    qint64 m_imageSize;
    std::optional<AnonymousFile> m_file;
    // Declared after m_file and so destroyed before it: an image given up halfway closes the
    // library's output while the file still exists.
    srecord::output::pointer m_output;
    qint64 m_address = 0;
};

}  // namespace

// The comparison is case-sensitive: "IHEX" gives nothing.
std::optional<LoadFormat> loadFormatFromName(const QString& name)
{
    if (name == QLatin1String("binary"))
        return LoadFormat::Binary;
    if (name == QLatin1String("ihex"))
        return LoadFormat::IntelHex;
    if (name == QLatin1String("srec"))
        return LoadFormat::SRecord;
    return std::nullopt;
}

// Takes records in file order, which need not be address order. Each data record is checked
// against the ranges already covered, added to the pending run and merged into the ranges; at the
// end one range starting at 0 must remain. Any format but IntelHex is read as S-records.
Result<LoadedImage> readLoadFile(const QString& path, LoadFormat format, const QString& name)
{
    if (!fileExists(path))
        return unexpected(cannotReadText({}, name, missingOrUnreadableReason()));
    Result<AnonymousFile, AnonymousFileFailure> file = AnonymousFile::create();
    if (!file)
        return unexpected(anonymousFileFailureText(file.error()));
    LoadedImage image{std::move(*file), 0};
    nameProgramForLibrary();
    const std::string library = libraryPath(path);
    const srecord::input::pointer input = format == LoadFormat::IntelHex
                                              ? srecord::input::pointer(srecord::input_file_intel::create(library))
                                              : srecord::input::pointer(srecord::input_file_motorola::create(library));
    // The covered address ranges, start to end, merged where they touch or overlap.
    std::map<qint64, qint64> covered;
    // Records that follow each other are gathered and written together.
    QByteArray pending;
    qint64 pendingStart = 0;
    // Empties pending even when the write fails; pendingStart keeps its old value until the next
    // record is gathered.
    const auto flush = [&] {
        Result<void> written = writeAllAt(image.file.descriptor(), pending.constData(), pending.size(), pendingStart);
        pending.clear();
        return written;
    };
    srecord::record record;
    for (;;) {
        const bool more = input->read(record);
        const bool data = more && record.get_type() == srecord::record::type_data && record.get_length() > 0;
        const qint64 start = data ? qint64(record.get_address()) : 0;
        // With 32 bytes pending from 0, a record at 32 follows, while one at 16 or 64 forces a
        // write first. A full run ends too, which keeps memory use bounded.
        const bool follows = data && start == pendingStart + pending.size() && pending.size() < kBlockSize;
        if ((!more || (data && !follows)) && !pending.isEmpty()) {
            if (const Result<void> written = flush(); !written)
                return unexpected(QStringLiteral("Cannot hold the data of ") + quoted(name) + QStringLiteral(": ")
                                  + written.error());
        }
        if (!more)
            break;
        // Headers, end records and empty data records neither cover addresses nor break the
        // pending run.
        if (!data)
            continue;
        qint64 end = start + qint64(record.get_length());
        // end is exclusive, so a record whose last byte lies at 0xFFFFFFFF still passes.
        if (end > kMaxLoadFileImage)
            return unexpected(QStringLiteral("The load file %1 holds data beyond 4 GiB.").arg(quoted(name)));
        // An address given twice must have the same value both times; the bytes given before are
        // all in the file by now, as pending ends where this record starts.
        const char* const bytes = reinterpret_cast<const char*>(record.get_data());
        // A covered range may include pending bytes that are not in the file yet, but those lie
        // before start and the comparison begins at start.
        const Result<std::optional<qint64>> conflict =
            firstConflict(image.file.descriptor(), covered, start, bytes, qint64(record.get_length()));
        if (!conflict)
            return unexpected(QStringLiteral("Cannot read back the data of ") + quoted(name) + QStringLiteral(": ")
                              + conflict.error());
        // The outer Result tells whether the comparison could be made, the inner optional whether
        // it found a difference.
        if (*conflict)
            return unexpected(QStringLiteral("The load file %1 gives two different values for the address 0x%2.")
                                  .arg(quoted(name))
                                  .arg(**conflict, 0, 16));
        if (pending.isEmpty())
            pendingStart = start;
        pending.append(bytes, qsizetype(record.get_length()));
        qint64 from = start;
        // Merges the record into the ranges. With 0-16 and 32-48 covered, a record for 16-32 first
        // absorbs the range before it, then the one after, leaving 0-48. Both tests accept
        // equality, so ranges that merely touch are joined; the gap check below relies on that.
        auto next = covered.upper_bound(start);
        if (next != covered.begin()) {
            auto before = std::prev(next);
            if (before->second >= start) {
                from = before->first;
                end = qMax(end, before->second);
                next = covered.erase(before);
            }
        }
        while (next != covered.end() && next->first <= end) {
            end = qMax(end, next->second);
            next = covered.erase(next);
        }
        covered.emplace(from, end);
    }
    if (covered.empty())
        return unexpected(QStringLiteral("The load file %1 holds no data.").arg(quoted(name)));
    const auto first = covered.begin();
    // Only the first gap is reported. Ranges 0-16 and 32-48 name 0x10 to 0x1f; a first range
    // starting at 8 names 0x0 to 0x7.
    if (first->first != 0 || covered.size() > 1) {
        const qint64 gapStart = first->first != 0 ? 0 : first->second;
        const qint64 gapEnd = first->first != 0 ? first->first : std::next(first)->first;
        return unexpected(
            QStringLiteral(
                "The load file %1 has no data from 0x%2 to 0x%3: an image needs every byte from address 0 on.")
                .arg(quoted(name))
                .arg(gapStart, 0, 16)
                .arg(gapEnd - 1, 0, 16));
    }
    // The single range left starts at 0 and its end is exclusive, so that end is also the byte
    // count.
    image.size = first->second;
    return image;
}

std::unique_ptr<ImageTarget> makeLoadFileTarget(std::unique_ptr<ImageTarget> inner, LoadFormat format, qint64 imageSize)
{
    return std::make_unique<LoadFileTarget>(std::move(inner), format, imageSize);
}

}  // namespace quorlix
