// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/FileListModel.h"

#include "explorer/FileListText.h"

#include <algorithm>
#include <utility>

namespace quorlix {

// Holds the file rows as a flat table and limits how often a search makes the views update. Hits
// given to appendBatched gather in m_waiting until flushBatch inserts them as one block, either at
// once or when the single-shot timer fires. The owner calls flushBatch at the end of a search,
// while clear() drops the waiting hits along with the rows.
FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_batchTimer.setSingleShot(true);
    connect(&m_batchTimer, &QTimer::timeout, this, &FileListModel::flushBatch);
}

void FileListModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    m_headers = headers;
    endResetModel();
}

void FileListModel::append(const FileEntry& file)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(file);
    endInsertRows();
}

void FileListModel::append(const QList<FileEntry>& files)
{
    // With no files the last row would come before the first, which beginInsertRows does not
    // allow.
    if (files.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last row is inclusive: 3 files after 4 rows become rows 4 to 6.
    beginInsertRows({}, first, first + int(files.size()) - 1);
    m_rows.append(files);
    endInsertRows();
}

void FileListModel::clear()
{
    m_waiting.clear();
    m_batchTimer.stop();
    // Makes the next batch count as the first, so it is shown without waiting.
    m_sinceBatch.invalidate();
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void FileListModel::appendBatched(const QList<FileEntry>& files)
{
    m_waiting.append(files);
    if (m_batchTimer.isActive())
        return;
    // With an interval of 500 ms and 200 ms elapsed, the wait is 300 ms.
    const qint64 waitMs = m_sinceBatch.isValid() ? m_batchInterval.count() - m_sinceBatch.elapsed() : 0;
    if (waitMs <= 0)
        flushBatch();
    else
        m_batchTimer.start(int(waitMs));
}

void FileListModel::flushBatch()
{
    m_batchTimer.stop();
    if (m_waiting.isEmpty())
        return;
    // m_waiting is emptied before the insertion notifies the views, so hits are not inserted
    // twice.
    append(std::exchange(m_waiting, {}));
    m_sinceBatch.start();
}

QString FileListModel::text(int row, Column column) const
{
    // The texts are made when asked for, so that only the rows on screen pay for their formatting.
    const FileEntry& file = m_rows[row];
    switch (column) {
    case Name:
        return file.name;
    case Size:
        return sizeText(file.size);
    case Path:
        return file.path;
    case ActualSize:
        return QString::number(file.size);
    case Created:
        return dateTimeText(file.created);
    case LastModified:
        return dateTimeText(file.modified);
    case ColumnCount:
        break;
    }
    return {};
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    // Capped so that no column lacks a case in text().
    return parent.isValid() ? 0 : int(std::min<qsizetype>(m_headers.size(), ColumnCount));
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return text(index.row(), Column(index.column()));
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return {};
    return m_headers[section];
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace quorlix
