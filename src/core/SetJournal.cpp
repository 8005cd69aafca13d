// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SetJournal.h"

#include "core/PathEncoding.h"
#include "core/SafeFileWriter.h"
#include "core/SignalsHeld.h"

#include <QHash>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace quorlix {

namespace {

// The journal is a few lines of text: a header, the set's origin, a line per file, and an end line
// with the count of files, so that anything cut short or not written by us reads as no journal.
// Names are bytes and go as hexadecimal digits ("-" for none).
constexpr QByteArrayView kHeader = "quorlix-set-journal 1";
// With the leading dot this makes the names that isJournalName recognises and that recover cuts
// back to a file's name, so all of them depend on the same suffix.
constexpr QByteArrayView kSuffix = ".journal";
// In bytes. The dot and the suffix add 9, so a journal's name has at most 209 bytes however long
// the file's name is. The writer and recover must cut at the same length, or a long name's journal
// is not matched.
constexpr qsizetype kMaxNameInJournalName = 200;
constexpr qint64 kMaxJournalSize = 1024 * 1024;

// Guards s_reporter, which setReporter replaces and report calls.
std::mutex s_reporterMutex;
std::function<void(const RolledBackSet&)> s_reporter;

// The "-" keeps an empty value visible as a field, so that splitting a line at its spaces still
// gives the fixed number of fields.
QByteArray bytesField(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QByteArray("-") : bytes.toHex();
}

// Reverses bytesField and takes only what that writes: pairs of lower-case digits, so "61" gives
// "a", while "6", "6G" and "4A" give nothing. The check comes first because fromHex skips
// characters that are no digits instead of failing.
std::optional<QByteArray> bytesOf(const QByteArray& field)
{
    if (field == "-")
        return QByteArray();
    const bool hex = field.size() % 2 == 0 && std::all_of(field.begin(), field.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    // An empty field passes the digit test, as all_of holds for no characters, so it is refused
    // here by itself.
    if (!hex || field.isEmpty())
        return std::nullopt;
    return QByteArray::fromHex(field);
}

QByteArray identityField(const FileIdentity& identity)
{
    return QByteArray::number(identity.device) + ':' + QByteArray::number(identity.inode);
}

std::optional<FileIdentity> identityOf(const QByteArray& field)
{
    const QList<QByteArray> parts = field.split(':');
    bool deviceRead = false;
    bool inodeRead = false;
    if (parts.size() != 2)
        return std::nullopt;
    // Both halves must read as whole numbers: "2049:131" is device 2049, inode 131, while "2049:"
    // fails on its empty second half.
    const FileIdentity identity{parts[0].toULongLong(&deviceRead), parts[1].toULongLong(&inodeRead)};
    if (!deviceRead || !inodeRead)
        return std::nullopt;
    return identity;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    // The root folder already ends in a slash: "/" and "a" give "/a", not "//a".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Serves both directions, kindName and kindNamed. The words are part of the journal's format: a
// changed word makes journals already on disk unreadable, and a Kind without a row is written as
// an empty word, which parsed refuses.
constexpr std::pair<SetOrigin::Kind, const char*> kKindNames[] = {
    {SetOrigin::Kind::Compile, "compile"},
    {SetOrigin::Kind::Split, "split"},
    {SetOrigin::Kind::Write, "write"},
};

QByteArray kindName(SetOrigin::Kind kind)
{
    for (const auto& [known, name] : kKindNames) {
        if (known == kind)
            return name;
    }
    return {};
}

std::optional<SetOrigin::Kind> kindNamed(const QByteArray& name)
{
    for (const auto& [kind, known] : kKindNames) {
        if (name == known)
            return kind;
    }
    return std::nullopt;
}

QByteArray journalText(const SetOrigin& origin, const QList<SetJournalEntry>& entries)
{
    QByteArray text = kHeader.toByteArray() + '\n';
    text += "origin " + kindName(origin.kind) + ' ' + bytesField(encodePath(origin.subject)) + '\n';
    for (const SetJournalEntry& entry : entries) {
        // Eight fields with single spaces between them, in the order in which parsed reads them by
        // index. A field added here needs the same change there.
        text += "file " + bytesField(entry.folder) + ' ' + bytesField(entry.name) + ' ' + (entry.hadOld ? '1' : '0')
                + ' ' + bytesField(entry.oldName) + ' ' + identityField(entry.oldIdentity) + ' '
                + bytesField(entry.newName) + ' ' + identityField(entry.newIdentity) + '\n';
    }
    return text + "end " + QByteArray::number(entries.size()) + '\n';
}

struct JournalContent {
    SetOrigin origin;
    QList<SetJournalEntry> entries;
};

// Reads back what journalText wrote, all or nothing: one bad field makes the whole text no
// journal, so rollBack never works from part of a set.
std::optional<JournalContent> parsed(const QByteArray& text)
{
    if (!text.endsWith('\n'))
        return std::nullopt;
    // The last newline is taken off first, since split would otherwise add an empty line at the
    // end.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    // Header, origin and end make three lines that are no files: a journal of two files has five
    // lines and must end in "end 2".
    if (lines.size() < 3 || lines.first() != kHeader || lines.last() != "end " + QByteArray::number(lines.size() - 3))
        return std::nullopt;
    JournalContent content;
    const QList<QByteArray> origin = lines[1].split(' ');
    const std::optional<QByteArray> subject = origin.size() == 3 ? bytesOf(origin[2]) : std::nullopt;
    const std::optional<SetOrigin::Kind> kind = origin.size() == 3 ? kindNamed(origin[1]) : std::nullopt;
    // split returns at least one field, so origin[0] exists even for an empty line. A wrong number
    // of fields shows as a missing subject and kind.
    if (origin[0] != "origin" || !subject || !kind)
        return std::nullopt;
    content.origin = {*kind, decodePathBytes(*subject)};
    for (qsizetype i = 2; i < lines.size() - 1; ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 8 || fields[0] != "file" || (fields[3] != "0" && fields[3] != "1"))
            return std::nullopt;
        const std::optional<QByteArray> folder = bytesOf(fields[1]);
        const std::optional<QByteArray> name = bytesOf(fields[2]);
        const std::optional<QByteArray> oldName = bytesOf(fields[4]);
        const std::optional<FileIdentity> oldIdentity = identityOf(fields[5]);
        const std::optional<QByteArray> newName = bytesOf(fields[6]);
        const std::optional<FileIdentity> newIdentity = identityOf(fields[7]);
        // Folder and name are needed to find the destination, so they may not be empty. The two
        // second names may be: an empty one means there is no such name to look for.
        if (!folder || folder->isEmpty() || !name || name->isEmpty() || !oldName || !oldIdentity || !newName
            || !newIdentity)
            return std::nullopt;
        content.entries.append({*folder, *name, fields[3] == "1", *oldName, *oldIdentity, *newName, *newIdentity});
    }
    return content;
}

// Looks at the name itself and does not follow a link. Any failure gives nothing, which compares
// unequal to every recorded identity, so a name that cannot be looked at is never taken for one of
// the set's files.
std::optional<FileIdentity> identityAt(const QByteArray& path)
{
    struct stat details;
    if (::lstat(path.constData(), &details) != 0)
        return std::nullopt;
    return FileIdentity{quint64(details.st_dev), quint64(details.st_ino)};
}

// Whether the set of the journal was put in place whole: an earlier file's second name goes only
// after the journal, so one that is gone while its file is not back in place tells a complete set
// (a journal that a crash brought back).
bool wasComplete(const QList<SetJournalEntry>& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const SetJournalEntry& entry) {
        return entry.hadOld && !entry.oldName.isEmpty() && !identityAt(joined(entry.folder, entry.oldName))
               && identityAt(joined(entry.folder, entry.name)) != entry.oldIdentity;
    });
}

// Puts every file of the set back as it was: the earlier file in its place, a file new to the set
// removed, each new file's temporary name removed. The errno of a failure, which leaves the journal
// to the next run; else 0.
int rollBack(const JournalContent& content, RolledBackSet& told)
{
    told.origin = content.origin;
    // Each step first compares identities, so a roll-back that was cut short can run again: what
    // is already back is passed over, and a file that has since taken one of the names is not
    // touched.
    for (const SetJournalEntry& entry : content.entries) {
        const QByteArray destination = joined(entry.folder, entry.name);
        // An entry with an earlier file but no second name for it matches neither branch: its
        // destination stays as it is and only the temporary name is removed.
        if (entry.hadOld && !entry.oldName.isEmpty()) {
            const QByteArray old = joined(entry.folder, entry.oldName);
            // While both names still belong to the earlier file, rename would succeed without
            // doing anything and leave the second name behind, hence the unlink in that case.
            if (identityAt(old) == entry.oldIdentity) {
                // Not replaced yet, its second name is one too many; else it goes back.
                const int result = identityAt(destination) == entry.oldIdentity
                                       ? ::unlink(old.constData())
                                       : ::rename(old.constData(), destination.constData());
                if (result != 0)
                    return errno;
            }
            // Asked again rather than taken from the step above, so that a file put back by an
            // earlier, interrupted roll-back is told too.
            if (identityAt(destination) == entry.oldIdentity)
                told.earlier.append(decodePathBytes(destination));
        } else if (!entry.hadOld && identityAt(destination) == entry.newIdentity) {
            if (::unlink(destination.constData()) != 0)
                return errno;
            told.removed.append(decodePathBytes(destination));
        }
        const QByteArray temporary = joined(entry.folder, entry.newName);
        // The result is not checked: a temporary name left behind does not stop the set from being
        // put back.
        if (!entry.newName.isEmpty() && identityAt(temporary) == entry.newIdentity)
            ::unlink(temporary.constData());
    }
    // Syncs each folder once, after all its changes. This comes before recover removes the
    // journal, so that a crash cannot lose the renames while the journal is already gone.
    QSet<QByteArray> folders;
    for (const SetJournalEntry& entry : content.entries) {
        if (folders.contains(entry.folder))
            continue;
        folders.insert(entry.folder);
        const int folder = ::open(entry.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // errno is taken before close, which may change it.
        const int synced = folder >= 0 && ::fsync(folder) == 0 ? 0 : errno;
        if (folder >= 0)
            ::close(folder);
        if (synced != 0)
            return synced;
    }
    return 0;
}

// The reporter runs with the mutex held, so it must not call setReporter.
void report(const RolledBackSet& set)
{
    const std::lock_guard lock(s_reporterMutex);
    if (s_reporter)
        s_reporter(set);
}

// The journal's content, or nothing for one that is no file, is being written, or is too large.
std::optional<QByteArray> readLocked(int fd)
{
    struct stat details;
    // The writer's shared lock makes this exclusive one fail at once instead of waiting. Once
    // taken, the lock lasts until recover closes the descriptor, which keeps a second run from
    // rolling back the same set meanwhile.
    if (::fstat(fd, &details) != 0 || !S_ISREG(details.st_mode) || details.st_size > kMaxJournalSize
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    QByteArray text(qsizetype(details.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    // A read may return less than asked for, so it goes on until the size is reached, the file
    // ends or an error comes. Text cut short lacks its end line, and parsed refuses it.
    while (done < text.size()) {
        const ssize_t part = ::read(fd, text.data() + done, std::size_t(text.size() - done));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        done += part;
    }
    text.truncate(done);
    return text;
}

}  // namespace

// Closing the descriptor gives up the lock. A journal still on disk then counts as left by a dead
// run, and recover may act on it.
SetJournal::~SetJournal()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

// The source keeps an empty path and no descriptor, so its destructor and its remove do nothing.
SetJournal::SetJournal(SetJournal&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_lock(std::exchange(other.m_lock, -1))
{
}

SetJournal& SetJournal::operator=(SetJournal&& other) noexcept
{
    std::swap(m_path, other.m_path);
    std::swap(m_lock, other.m_lock);
    return *this;
}

bool SetJournal::isJournalName(const QByteArrayView name)
{
    // At least one byte must stand between the dot and the suffix: ".a.journal" is a journal's
    // name, ".journal" is not.
    return name.size() > kSuffix.size() + 1 && name.startsWith('.') && name.endsWith(kSuffix);
}

Result<SetJournal> SetJournal::write(const SetOrigin& origin, const QList<SetJournalEntry>& entries)
{
    // A signal meanwhile finds the journal to remove as soon as it has its name.
    const SignalsHeld held;
    // The entries must not be empty; writeFor passes two or more.
    const SetJournalEntry& first = entries.first();
    // For a first file "a.bin" the journal is ".a.bin.journal" in the same folder.
    const QByteArray path = joined(first.folder, '.' + first.name.left(kMaxNameInJournalName) + kSuffix.toByteArray());
    if (Result<void> written = SafeFileWriter::replaceWith(decodePathBytes(path), journalText(origin, entries));
        !written)
        return unexpected(written.error());
    SetJournal journal;
    journal.m_path = path;
    // Opened for writing too, because remove may have to empty the journal through this
    // descriptor.
    journal.m_lock = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (journal.m_lock < 0 || ::flock(journal.m_lock, LOCK_SH | LOCK_NB) != 0) {
        // Saved first, as the calls in remove may overwrite errno.
        const int error = errno;
        journal.remove();
        return unexpected(systemReason(error));
    }
    SafeFileWriter::removeJournalOnSignal(path);
    return journal;
}

Result<std::optional<SetJournal>> SetJournal::writeFor(const SetOrigin& origin,
                                                       const QList<const SafeFileWriter*>& files)
{
    if (files.size() < 2)
        return std::optional<SetJournal>();
    QList<SetJournalEntry> entries;
    QHash<QByteArray, QByteArray> absoluteFolders;  // each folder's links resolved once
    for (const SafeFileWriter* file : files) {
        auto absolute = absoluteFolders.find(file->folder());
        if (absolute == absoluteFolders.end())
            absolute = absoluteFolders.insert(file->folder(), SafeFileWriter::absoluteFolder(file->folder()));
        entries.append(file->journalEntry(*absolute));
    }
    Result<SetJournal> written = write(origin, entries);
    if (!written)
        return unexpected(written.error());
    return std::optional<SetJournal>(std::move(*written));
}

void SetJournal::remove()
{
    // Nothing was written, or it is already removed or moved away, so a second call does nothing.
    if (m_path.isEmpty())
        return;
    // A journal that cannot be removed is emptied: it names nothing then, and the next run removes it.
    if (::unlink(m_path.constData()) != 0 && errno != ENOENT && m_lock >= 0 && ::ftruncate(m_lock, 0) == 0)
        ::fsync(m_lock);
    SafeFileWriter::removeJournalOnSignal({});
    m_path.clear();
    // The lock goes last: given up earlier, it would let another run take the journal of a
    // finished set for an abandoned one.
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

int SetJournal::recover(int folderFd, const QList<QByteArray>& journals, const QSet<QByteArray>& names)
{
    for (const QByteArray& name : journals) {
        // O_NONBLOCK keeps a pipe of that name from blocking the open; readLocked then turns it
        // away as no regular file.
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        const std::optional<QByteArray> text = readLocked(fd);
        const std::optional<JournalContent> content = text ? parsed(*text) : std::nullopt;
        // The comparison uses the entry's name cut to the journal limit, so a longer name is found
        // only if names holds it cut the same way.
        const bool ours =
            content && std::any_of(content->entries.begin(), content->entries.end(), [&](const SetJournalEntry& entry) {
                return names.contains(entry.name.left(kMaxNameInJournalName));
            });
        int error = 0;
        std::optional<RolledBackSet> told;
        if (ours && !wasComplete(content->entries)) {
            told.emplace();
            error = rollBack(*content, *told);
        }
        // Done with, or one of our files' own that names nothing (emptied, as a journal that could
        // not be removed is), it goes.
        const bool emptied = text && !content && names.contains(name.sliced(1).chopped(kSuffix.size()));
        // Removed while the descriptor still holds the lock, and only after a roll-back without
        // error; a complete set's journal goes without any roll-back.
        if (error == 0 && (ours || emptied))
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
        // The first failure ends the loop: its set is not reported, and the journals after it are
        // not looked at.
        if (error != 0)
            return error;
        if (told)
            report(*told);
    }
    return 0;
}

void SetJournal::setReporter(std::function<void(const RolledBackSet&)> reporter)
{
    const std::lock_guard lock(s_reporterMutex);
    s_reporter = std::move(reporter);
}

}  // namespace quorlix
