// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystemService.h"

#include <QDir>
#include <QIdentityProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

class QFileSystemModel;

namespace quorlix {

// The file list of a file dialog: the dialog's QFileSystemModel, plus the files of its current folder
// whose names are not valid UTF-8, which that model leaves out. Those follow the model's rows, pass the
// same name filters, show their names escaped (see RawFileNames.h) and give their lossless path as
// QFileSystemModel::FilePathRole. They are read again when the folder or the filters change.
class RawNameProxyModel final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RawNameProxyModel)

public:
    explicit RawNameProxyModel(QObject* parent = nullptr);

    // The source must be a QFileSystemModel.
    void setSourceModel(QAbstractItemModel* source) override;

    // The lossless path of an added row; "" for a row of the source.
    QString addedPath(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;

private:
    bool isAdded(const QModelIndex& index) const;
    bool isFolder(const QModelIndex& proxyParent) const;
    int sourceRows() const;
    const FileEntry& entryAt(const QModelIndex& index) const;
    QVariant addedData(const QModelIndex& index, int role) const;
    // Reads the current folder's added files again.
    void reread();
    // Whether the source's filters differ from the ones of the last reading.
    bool filtersChanged() const;

    QFileSystemModel* m_files = nullptr;
    QPersistentModelIndex m_folder;  // the source's index of the folder the rows are added to
    QList<FileEntry> m_added;
    QStringList m_nameFilters;
    QDir::Filters m_filters;
};

}  // namespace quorlix
