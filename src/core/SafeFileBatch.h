// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"
#include "core/SafeFileWriter.h"
#include "core/SetJournal.h"
#include "core/SetState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// Writes many files together, each as SafeFileWriter does, and puts them in place all or none: every
// file is complete and on the disk (synced side by side, on threads) and staged before the first old
// file is replaced, and each old file keeps a second name until every rename is done, so that a
// failed rename or folder sync puts all the earlier files back. Each folder is synced once for all
// its files. Only a kill between the first rename and the last leaves some files new and the others
// old (each whole), as no file system renames many files in one step; the set's journal, written
// before the first rename and removed after the folder sync, lets the next run that writes one of
// the files put the set back (see SetJournal). SIGINT and SIGTERM wait for the renames. The leftovers of killed runs
// beside the files are removed in one pass per folder.
class SafeFileBatch final {
public:
    explicit SafeFileBatch(const QStringList& paths);
    ~SafeFileBatch();  // drops what was not committed, then closes the folders
    SafeFileBatch(const SafeFileBatch&) = delete;
    SafeFileBatch& operator=(const SafeFileBatch&) = delete;

    void setProtectedFiles(const QList<ProtectedFile>& files);
    // What writes the files, as a later run that puts an interrupted set back tells it.
    void setOrigin(const SetOrigin& origin) { m_origin = origin; }
    // Opens every writer; index is the first that failed.
    struct Failure {
        qsizetype index = -1;
        QString reason;
        // Where each file stands, when a failure after the first rename could not put every earlier
        // file back.
        std::optional<SetState> left;
    };
    Result<void, Failure> open();
    SafeFileWriter& file(qsizetype index) { return *m_files[std::size_t(index)]; }
    qsizetype size() const { return qsizetype(m_files.size()); }
    // Puts every complete file in place, or none: on a failure every old file is as it was.
    Result<void, Failure> commit();

private:
    Result<void, Failure> syncAll();
    Failure dropAll(qsizetype index, const QString& reason);

    std::vector<std::unique_ptr<SafeFileWriter>> m_files;
    QList<int> m_folderFds;  // each folder of the files, open once for all the writers in it
    SetOrigin m_origin;
};

}  // namespace quorlix
