// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystemService.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace quorlix {

// The rows of the explorer list, one per file in the order added. A row's texts: the name, the size
// text, the full path, the size in bytes, the creation and the modification time.
class FileListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListModel)

public:
    enum Column { Name, Size, Path, ActualSize, Created, LastModified, ColumnCount };

    explicit FileListModel(QObject* parent = nullptr);

    // Replaces the column headers; a row shows as many of its texts as there are columns.
    void setHeaders(const QStringList& headers);

    void append(const FileEntry& file);
    // Many rows at once, so that the list lays itself out once for them.
    void append(const QList<FileEntry>& files);
    // Empties the list, rows that wait for their batch too.
    void clear();

    // Rows that come in bursts while other work lets events run (a search's hits): the first rows
    // after a clear go in at once, later ones wait until the interval has passed since the last
    // batch went in, so that the list lays itself out and repaints at most that often. With an
    // interval of 0 every call inserts at once.
    void setBatchInterval(std::chrono::milliseconds interval) { m_batchInterval = interval; }
    void appendBatched(const QList<FileEntry>& files);
    // Inserts the rows that wait, at the end of the burst.
    void flushBatch();

    // The text of a row in a column (Column order), whether or not that column is shown.
    QString text(int row, Column column) const;
    const FileEntry& file(int row) const { return m_rows[row]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_headers;
    QList<FileEntry> m_rows;
    std::chrono::milliseconds m_batchInterval{0};
    QList<FileEntry> m_waiting;  // rows for the next batch
    QElapsedTimer m_sinceBatch;  // invalid before the first batch after a clear
    QTimer m_batchTimer;         // puts the waiting rows in when the interval is over
};

}  // namespace quorlix
