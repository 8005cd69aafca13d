// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/FileListView.h"

#include "explorer/FileListModel.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

namespace quorlix {

FileListView::FileListView(QWidget* parent)
    : QTreeView(parent), m_files(new FileListModel(this)), m_runDrag([](QDrag& drag) { drag.exec(Qt::CopyAction); })
{
    setModel(m_files);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);  // the drag starts on the first move, see mouseMoveEvent
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit itemClicked(index.row()); });
}

int FileListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FileListView::fillDragData(QMimeData& Data) const
{
    Data.clear();
    const int row = selectedRow();
    if (row >= 0)
        Data.setText(m_files->text(row, FileListModel::Path));
}

void FileListView::focusInEvent(QFocusEvent* event)
{
    // Taking the focus, the view makes its first row current without selecting it, and only a faint
    // focus rectangle would show it: the current row, the one Enter puts into a slot, is selected.
    QTreeView::focusInEvent(event);
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), current.parent()))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileListView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    auto* data = new QMimeData;
    fillDragData(*data);
    QDrag drag(this);
    drag.setMimeData(data);
    m_runDrag(drag);
    setState(NoState);  // the drag took the button's release
}

}  // namespace quorlix
