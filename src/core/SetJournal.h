// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystem.h"
#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorlix {

class SafeFileWriter;

// What wrote a set of files put in place together, as a message about the set names it.
struct SetOrigin {
    enum class Kind { Compile, Split, Write };  // Write: one file, which a commit could not put back
    Kind kind = Kind::Compile;
    QString subject;  // the compile's destination, the split's image
};

// An interrupted set that a later run put back as it was before.
struct RolledBackSet {
    SetOrigin origin;
    QStringList earlier;  // the files that hold their earlier content again
    QStringList removed;  // the files that were new to the set, removed again
};

// One file of a set: its destination, its earlier file's second name and its new file's temporary
// name while they are being put in place, with the identities that tell them apart.
struct SetJournalEntry {
    QByteArray folder;  // absolute
    QByteArray name;
    bool hadOld = false;
    QByteArray oldName;  // empty where the earlier file has no second name
    FileIdentity oldIdentity;
    QByteArray newName;
    FileIdentity newIdentity;
};

// The journal of a set of files that are put in place one after the other: written (whole, in one
// step, and synced) beside the first file before the first rename and removed once every file is
// in place and the folder synced, so that a run killed between the renames leaves a journal that
// names every file's earlier and new content. A run that later writes one of the files first finds
// the journal and puts the whole set back as it was (recover). The writer holds a lock on the
// journal while it lives; a locked journal belongs to a run still at work and is left alone.
class SetJournal final {
public:
    SetJournal() = default;
    ~SetJournal();  // unlocks; the journal stays unless removed
    SetJournal(SetJournal&& other) noexcept;
    SetJournal& operator=(SetJournal&& other) noexcept;
    SetJournal(const SetJournal&) = delete;
    SetJournal& operator=(const SetJournal&) = delete;

    // Writes the journal of the entries beside the first one.
    static Result<SetJournal> write(const SetOrigin& origin, const QList<SetJournalEntry>& entries);
    // Writes the journal of staged writers; none for a single file, which is never half in place.
    static Result<std::optional<SetJournal>> writeFor(const SetOrigin& origin,
                                                      const QList<const SafeFileWriter*>& files);
    // The set is in place: the journal goes.
    void remove();

    // Of the journals (names in the folder), puts back the sets that name one of the file names,
    // unless they are locked or their sets were complete, and removes their journals; each set put
    // back is told to the reporter. The errno of a set that could not be put back (its journal
    // stays), else 0.
    static int recover(int folderFd, const QList<QByteArray>& journals, const QSet<QByteArray>& names);
    // Whether a name in a folder is that of a journal.
    static bool isJournalName(QByteArrayView name);
    // Where sets put back are told; nothing is told without one. Set once, at the start.
    static void setReporter(std::function<void(const RolledBackSet&)> reporter);

private:
    QByteArray m_path;
    int m_lock = -1;
};

}  // namespace quorlix
