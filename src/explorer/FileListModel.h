#pragma once

#include "core/FileSystemService.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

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
    void clear();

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
};

}  // namespace quorlix
