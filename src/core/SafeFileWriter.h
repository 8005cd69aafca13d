// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystem.h"
#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace quorlix {

class BackgroundWriteBack;
class SafeFileBatch;
struct SetJournalEntry;

// Why a copy from an open file into a file being written stopped: the source could not be read, or
// the file written could not take the bytes.
struct CopyFailure {
    enum class Side { Source, Written };
    Side side = Side::Written;
    QString reason;  // in the system's words
};

// An earlier copy of a replaced file that could not be removed once the new file was in place: the
// new file stands, and the copy keeps its space on the disk until it is removed.
struct LeftEarlierCopy {
    QString file;      // the file that was replaced
    QString copy;      // the copy's path
    qint64 size = -1;  // its length, -1 where it could not be asked
    int error = 0;     // why it could not be removed
};

// A file that a writer must never replace, an input of what it writes; name is how messages show it.
struct ProtectedFile {
    FileIdentity identity;
    QString name;
};

// Writes a file so that the earlier file of that path stays as it was until the new one is complete
// and on the disk. The data goes into a temporary file in the destination's folder (unnamed where
// the file system allows it), is synced, and then takes the old file's place by a rename; the folder
// is synced after it. Every step is checked; on any failure the temporary file is removed and the
// old file, or its absence, is left as it was. The new file keeps the old one's permission bits; a
// new file gets the default ones (0666 less the umask). A destination that is a symbolic link has its
// target replaced. The path may use "\" between folders.
// A writer holds a shared lock (flock) on its temporary file and on the old file's second name while
// they exist; what a killed run left beside the destination under those names, unlocked, is removed by
// the next writer of that destination.
class SafeFileWriter final {
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();  // drops an uncommitted temporary file
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The files the writer refuses to replace. They are compared at open and again just before the
    // rename, with the file the name then leads to in the folder that the rename works in; a name
    // made a link to one of them after the writer resolved its own path is caught so. Where the file
    // system can trade two names in one step, the rename does so and the file it displaced is
    // compared too: one of them moved onto the name in the last instant gets the name back, and the
    // commit fails.
    void setProtectedFiles(const QList<ProtectedFile>& files) { m_protected = files; }

    // Each step gives the system's reason when it fails; the writer is dropped then.
    Result<void> open();
    // After open: the file will be size bytes long. A file system with less free space refuses it
    // with both numbers; where the file system can, the space is reserved, so that a full disk is
    // found before anything is written.
    Result<void> reserve(qint64 size);
    // All size bytes, continued over short writes and interruptions.
    Result<void> write(const char* data, qint64 size);
    // Appends up to size bytes read from sourceFd at its current position, in the kernel where the
    // system can (no pass through this process), else read and written here. Gives the bytes
    // appended, fewer than size where the source ends or the kernel copied less, 0 only at the
    // source's end. A source that cannot be read leaves the writer as it is; a failure to write
    // drops it. Either way nothing is put in place.
    Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size);
    // Puts the complete file in place of the old one.
    Result<void> commit();
    // For files that are put in place together: all of commit that can fail before the file takes
    // the old one's place (sync, permission bits, the old file's second name, the check of the name).
    // A commit after it puts the file in place and keeps the old file under its second name until
    // releaseOld or restoreOld.
    Result<void> stage();
    // The part of stage that takes long: the data (and the length and permission bits) to the disk.
    // Writers of several files may each run it on a thread of their own before they stage; a target
    // may run it while it finishes other work. The file takes no more bytes then. The system's error
    // number, 0 on success; a failure is kept and told again.
    int syncData();
    // After a staged commit: puts the old file back in its place, or removes the new file where there
    // was none; fails where the old file has no second name to come back from.
    Result<void> restoreOld();
    // After a staged commit: syncs the folder, so that the file's place is on the disk (a staged
    // commit leaves that to this, so that files put in place together in one folder share the sync).
    Result<void> syncPlaced();
    // After a staged commit: drops the old file's second name.
    void releaseOld();
    // releaseOld for each of the writers; in the background, in one job, where the program asks
    // for old files to be dropped so (see dropOldFilesInBackground).
    static void releaseOldFiles(const std::vector<SafeFileWriter*>& writers);
    // Drops the temporary file; the old file stays.
    void discard();

    // After stage: the file as the journal of a set names it. absoluteFolder, where given, is the
    // writer's folder with its links resolved (a set of many files in one folder asks once).
    SetJournalEntry journalEntry(const QByteArray& absoluteFolder = {}) const;
    // The folder the file is written in, as the writer names it, and with its links resolved (the
    // name as given where that fails).
    const QByteArray& folder() const { return m_folder; }
    static QByteArray absoluteFolder(const QByteArray& folder);
    // The path the writer was given.
    const QString& path() const { return m_path; }
    // After stage: whether a file stood at the path.
    bool hadEarlierFile() const { return m_hadOld; }
    // After a restoreOld that failed: where the earlier file is kept now; "" where it has no name of
    // its own.
    QString keptEarlierFile() const;
    // After a commit that failed so: whether a journal stays that lets the next write of the file
    // put the earlier file back.
    bool earlierPutBackByNextWrite() const { return m_keptByJournal; }

    // The temporary file, open for reading too (to map what was written), until commit; -1 when none.
    int handle() const { return m_fd; }

    // Writes the whole file at path in one go, the safe way.
    static Result<void> replaceWith(const QString& path, const QByteArray& bytes);

    // From now on SIGINT and SIGTERM remove the temporary files of the writers that are busy (up to 8
    // at once), put the old files of staged commits already in place back, then end the program as
    // the signal would have. For a program without an event loop of its own (quorlix-cli).
    static void removeTemporaryFilesOnSignal();
    // From now on a commit drops the old file's second name in the background and returns: the
    // system frees the old file's space meanwhile, which can take as long as writing the new one.
    // waitForOldFiles waits until every such old file is gone; a program that asks for this calls it
    // before it ends (quorlix-cli).
    static void dropOldFilesInBackground();
    static void waitForOldFiles();
    // The earlier copies that commits could not remove since the last call (after waitForOldFiles,
    // those of the background too).
    static QList<LeftEarlierCopy> takeLeftEarlierCopies();
    // The journal (a path) that a signal removes once it has put every file back; empty for none.
    static void removeJournalOnSignal(const QByteArray& path);

private:
    friend class SafeFileBatch;  // opens many writers, with one pass over their folder for leftovers

    // open, with the leftovers beside the destination removed first or, for a batch that removes
    // those of all its files in one pass, not. folderFd, where given, is the destination's folder
    // open already, which the batch that gives it keeps open until its writers are done with it.
    Result<void> open(bool removesLeftovers, int folderFd = -1);
    Unexpected<QString> fail(int error);  // drops the temporary file, gives the reason
    Unexpected<QString> fail(const QString& reason);
    // The protected file that the name in the folder leads to, nullptr for none; the errno of a
    // failure to look.
    Result<const ProtectedFile*, int> protectedFileAt(const QByteArray& name) const;
    // The protected file with the identity of details, nullptr for none.
    const ProtectedFile* protectedFileWith(const struct stat& details) const;
    // Fails when the name the rename replaces leads to a protected file.
    Result<void> replacesNoProtectedFile();
    // Fails, as replacesNoProtectedFile, when found is one.
    Result<void> replacesNot(const ProtectedFile* found);
    // The temporary file takes the destination's name: traded for the file there where the file
    // system can, so that an input found in its place gets it back; the file there goes.
    Result<void> putInPlace();
    // The rename of putInPlace; the errno of its failure, 0 on success. exchanged tells whether the
    // two files traded names.
    int renameIntoPlace(bool& exchanged);
    // Tells the signal handler whether the file has traded names with the one at the target.
    void markTraded(bool traded);
    Result<void> createTemporary();
    Result<void> linkTemporary();
    Result<void> keepOldFileAside();
    Result<void> putOldBack();
    void removeNamed(QByteArray& name);
    // After the commit of a single file: the old file's second name goes, and with it the writer's
    // part in what a signal undoes.
    void dropOldFile();
    // Removes the old file's second name; one that stays is noted among the left copies.
    void dropBackup();
    // Removes what killed runs left beside the destination: names of the writer's own pattern that no
    // running writer holds locked.
    Result<void> removeLeftovers();
    // Removes from the folder the unlocked leftovers of the writers of the given file names.
    static int removeLeftoversOf(int folderFd, const QSet<QByteArray>& names);
    static void removeIfStale(int folderFd, const char* name);
    QByteArray leftoverKey() const;  // the file's name as its leftovers' names hold it

    QString m_path;
    QList<ProtectedFile> m_protected;
    QByteArray m_target;  // the file to replace, links resolved
    QByteArray m_folder;
    QByteArray m_name;
    int m_folderFd = -1;
    bool m_folderShared = false;  // m_folderFd belongs to the batch that gave it
    int m_fd = -1;
    int m_backupLock = -1;         // holds a lock on the old file while it has its second name
    bool m_unnamed = false;        // the temporary file has no name yet
    QByteArray m_temporaryName;    // in the folder, while it has one
    QByteArray m_backupName;       // a second name of the old file while it is being replaced
    QByteArray m_keptOld;          // the old file's second name (a path) after it could not be put back
    bool m_keptByJournal = false;  // a journal names m_keptOld for the next write to put back
    bool m_keepMode = false;
    unsigned m_mode = 0;
    qint64 m_written = 0;
    qint64 m_reserved = 0;                             // the length reserve gave the file
    std::unique_ptr<BackgroundWriteBack> m_writeBack;  // hands what is written to the disk as it comes
    bool m_copyInKernel = true;                        // copyFrom has not met files the kernel cannot copy between
    int m_signalSlot = -1;                             // what a signal undoes for this writer; -1 for none
    bool m_hadOld = false;                             // a file stood at the name when its second name was made
    bool m_dataSynced = false;
    int m_syncError = 0;      // the failure of syncData, told by every later call
    bool m_staged = false;    // stage succeeded: commit holds the old file's second name
    bool m_holdsOld = false;  // committed, and the old file's second name is kept
    bool m_committed = false;
};

}  // namespace quorlix
