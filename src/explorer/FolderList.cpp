// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/FolderList.h"

#include "core/FileSystemService.h"
#include "core/NaturalOrder.h"
#include "core/PathText.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quorlix {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Draws each entry indented by its depth below the root, as a folder tree.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.adjust(index.data(kLevelRole).toInt() * kIndentPixels, 0, 0, 0);
    }
};

// An absolute folder and the ones above it, from the root down. The climb works on the lossless
// text of the path, so an ancestor whose name is not valid UTF-8 keeps its bytes.
QStringList foldersFromRoot(const QString& folder)
{
    const QString root = QStringLiteral("/");
    QStringList chain{folder};
    while (chain.first() != root) {
        const QString parent = parentFolderOf(chain.first());
        chain.prepend(parent.isEmpty() ? root : parent);
    }
    return chain;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

bool FolderList::setPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(QDir(FileSystemService::platformPath(path)).absolutePath());
    std::optional<QStringList> subFolders = FileSystemService::subFolders(folder);
    if (!subFolders)
        return false;

    // Hidden folders stay out of the list, as a file manager keeps them out of sight.
    subFolders->removeIf([](const QString& sub) { return fileNameOf(sub).startsWith(u'.'); });
    std::sort(subFolders->begin(), subFolders->end(),
              [](const QString& a, const QString& b) { return naturalLess(fileNameOf(a), fileNameOf(b)); });

    clear();
    const QStringList chain = foldersFromRoot(folder);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto addEntry = [this](const QString& entryPath, const QIcon& icon, int level) {
        const QString name = fileNameOf(entryPath);
        auto* item = new QListWidgetItem(icon, name.isEmpty() ? entryPath : name, this);
        item->setData(kPathRole, entryPath);
        item->setData(kLevelRole, level);
        item->setToolTip(entryPath);
    };
    for (qsizetype level = 0; level < chain.size(); ++level)
        addEntry(chain[level], open, int(level));
    for (const QString& sub : std::as_const(*subFolders))
        addEntry(sub, closed, int(chain.size()));
    setCurrentRow(int(chain.size()) - 1);

    const bool moved = folder != m_path;
    m_path = folder;
    if (moved)
        emit changed();
    return true;
}

QString FolderList::list(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kPathRole).toString() : QString();
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit keyPressed(13);  // both Enter keys, whatever text the platform gives them
    else if (!event->text().isEmpty())
        emit keyPressed(event->text().at(0).unicode());
    QListWidget::keyPressEvent(event);
}

}  // namespace quorlix
