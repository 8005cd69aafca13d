#include "explorer/FileListModel.h"

#include "explorer/FileListText.h"

#include <algorithm>

namespace quorlix {

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent)
{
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
    if (files.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(files.size()) - 1);
    m_rows.append(files);
    endInsertRows();
}

void FileListModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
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
