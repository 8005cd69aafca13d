// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/RawNameProxyModel.h"

#include "projects/RawFileNames.h"

#include <QAbstractFileIconProvider>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace quorlix {

namespace {

// Appends rows of its own to one folder of a QFileSystemModel and leaves the rest to the identity
// proxy. reread lists the folder into m_added when the source, its root path or its filters
// change. An added row's index carries the address of m_added as its internal pointer; isAdded
// looks for that mark, and the overrides use it to answer such rows here, because the source has
// no index for them. Added rows start at sourceRows(), so a proxy row minus that count is the
// position in m_added.
enum Column { Name, Size, Type, Modified };

// Whether a shown name passes the model's filters as QFileSystemModel applies them: any of the name
// patterns in any letter case, and a leading full stop only when hidden files are listed.
bool passes(const QString& shownName, const QStringList& nameFilters, QDir::Filters filters)
{
    if (shownName.startsWith(u'.') && !filters.testFlag(QDir::Hidden))
        return false;
    if (nameFilters.isEmpty())
        return true;
    const auto options = filters.testFlag(QDir::CaseSensitive) ? QRegularExpression::NoPatternOption
                                                               : QRegularExpression::CaseInsensitiveOption;
    return std::any_of(nameFilters.cbegin(), nameFilters.cend(), [&](const QString& pattern) {
        // The converted wildcard is anchored at both ends, so "*.bin" takes "a.bin" but not
        // "a.bin.bak".
        return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern), options)
            .match(shownName)
            .hasMatch();
    });
}

}  // namespace

RawNameProxyModel::RawNameProxyModel(QObject* parent) : QIdentityProxyModel(parent)
{
}

void RawNameProxyModel::setSourceModel(QAbstractItemModel* source)
{
    if (m_files)
        disconnect(m_files, nullptr, this, nullptr);
    // The added rows and m_folder belong to the old source, so they go before the base class
    // switches. With m_folder invalid, isFolder is false and rowCount gives the source's rows
    // alone until reread finds a folder.
    beginResetModel();
    m_added.clear();
    m_folder = QPersistentModelIndex();
    endResetModel();
    QIdentityProxyModel::setSourceModel(source);
    m_files = qobject_cast<QFileSystemModel*>(source);
    // With another kind of source m_folder stays invalid, so index and rowCount never get as far
    // as using the null m_files.
    if (!m_files)
        return;
    connect(m_files, &QFileSystemModel::rootPathChanged, this, &RawNameProxyModel::reread);
    // A change of the filters shows in the source as a new layout of its rows.
    connect(m_files, &QAbstractItemModel::layoutChanged, this, [this] {
        // The source also announces a new layout after a plain sort; comparing the filters first
        // spares reading the folder again each time.
        if (filtersChanged())
            reread();
    });
    reread();
}

QString RawNameProxyModel::addedPath(const QModelIndex& index) const
{
    return isAdded(index) ? entryAt(index).path : QString();
}

bool RawNameProxyModel::isAdded(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.internalPointer() == &m_added;
}

// Invalid indexes compare equal, so m_folder has to be valid before the comparison means anything.
// Only column 0 counts, since children hang from the first column.
bool RawNameProxyModel::isFolder(const QModelIndex& proxyParent) const
{
    return m_folder.isValid() && proxyParent.isValid() && !isAdded(proxyParent) && proxyParent.column() == 0
           && mapToSource(proxyParent) == m_folder;
}

int RawNameProxyModel::sourceRows() const
{
    return m_files->rowCount(m_folder);
}

const FileEntry& RawNameProxyModel::entryAt(const QModelIndex& index) const
{
    // Needs an index for which isAdded holds. With 10 source rows, proxy row 12 is m_added[2].
    return m_added.at(index.row() - sourceRows());
}

QModelIndex RawNameProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    // With 10 source rows and 2 added ones, rows 10 and 11 get marked indexes and row 12 an
    // invalid one. The base class would ask the source, which knows none of the three.
    if (isFolder(parent) && row >= sourceRows()) {
        if (row < sourceRows() + m_added.size() && column >= 0 && column < columnCount(parent))
            return createIndex(row, column, &m_added);
        return QModelIndex();
    }
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex RawNameProxyModel::parent(const QModelIndex& child) const
{
    return isAdded(child) ? mapFromSource(m_folder) : QIdentityProxyModel::parent(child);
}

QModelIndex RawNameProxyModel::sibling(int row, int column, const QModelIndex& index) const
{
    // Goes through index() so that a step from the last source row to the first added one works;
    // the base class would look for the sibling in the source.
    return index.isValid() ? this->index(row, column, parent(index)) : QModelIndex();
}

int RawNameProxyModel::rowCount(const QModelIndex& parent) const
{
    if (isAdded(parent))
        return 0;
    return QIdentityProxyModel::rowCount(parent) + (isFolder(parent) ? int(m_added.size()) : 0);
}

bool RawNameProxyModel::hasChildren(const QModelIndex& parent) const
{
    return !isAdded(parent) && (QIdentityProxyModel::hasChildren(parent) || (isFolder(parent) && !m_added.isEmpty()));
}

QModelIndex RawNameProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    return isAdded(proxyIndex) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxyIndex);
}

Qt::ItemFlags RawNameProxyModel::flags(const QModelIndex& index) const
{
    if (isAdded(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(index);
}

QVariant RawNameProxyModel::data(const QModelIndex& index, int role) const
{
    return isAdded(index) ? addedData(index, role) : QIdentityProxyModel::data(index, role);
}

// The columns as QFileSystemModel fills them for a file.
QVariant RawNameProxyModel::addedData(const QModelIndex& index, int role) const
{
    const FileEntry& file = entryAt(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Name:
            return escapedFileName(file.name);
        case Size:
            return QLocale::system().formattedDataSize(file.size);
        case Type:
            // MatchExtension judges by the name alone, so the file's content is not read for its
            // type.
            return QMimeDatabase().mimeTypeForFile(escapedFileName(file.name), QMimeDatabase::MatchExtension).comment();
        case Modified:
            return QLocale::system().toString(file.modified.toLocalTime(), QLocale::ShortFormat);
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == Name && m_files->iconProvider())
            return m_files->iconProvider()->icon(QAbstractFileIconProvider::File);
        return QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Size ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case QFileSystemModel::FilePathRole:
        return file.path;
    case QFileSystemModel::FileNameRole:
        // The path and name roles give the raw name, while the display role gives the escaped one,
        // which is only for showing.
        return file.name;
    default:
        return QVariant();
    }
}

bool RawNameProxyModel::filtersChanged() const
{
    return m_files->nameFilters() != m_nameFilters || m_files->filter() != m_filters;
}

void RawNameProxyModel::reread()
{
    if (!m_folder.isValid()) {
        m_added.clear();  // the source took the folder away, and with it the rows
    } else if (!m_added.isEmpty()) {
        const QModelIndex folder = mapFromSource(m_folder);
        const int first = sourceRows();
        // The removal is announced under the old folder, before m_folder changes. With 10 source
        // rows and 2 added ones it covers rows 10 to 11.
        beginRemoveRows(folder, first, first + int(m_added.size()) - 1);
        m_added.clear();
        endRemoveRows();
    }
    // Stored before the listing, because the filter below reads these copies and filtersChanged
    // later compares the source with them.
    m_nameFilters = m_files->nameFilters();
    m_filters = m_files->filter();
    const QString path = m_files->rootPath();
    m_folder = path.isEmpty() ? QModelIndex() : m_files->index(path);
    if (!m_folder.isValid())
        return;
    const auto listed = FileSystemService::files(path, [this](const QString& name) {
        return holdsRawBytes(name) && passes(escapedFileName(name), m_nameFilters, m_filters);
    });
    if (!listed || listed->isEmpty())
        return;
    const int first = sourceRows();
    // m_added is empty here, so the new rows begin right after the source's. It is filled only
    // after this call, because rowCount must still give the old number when the insertion is
    // announced.
    beginInsertRows(mapFromSource(m_folder), first, first + int(listed->size()) - 1);
    m_added = *listed;
    endInsertRows();
}

}  // namespace quorlix
