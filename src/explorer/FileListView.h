// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QTreeView>

#include <functional>

class QDrag;
class QMimeData;

namespace quorlix {
class FileListModel;

// The explorer's list of BIN files in report view. A mouse move with exactly the left button held
// drags the selected row's full path as plain text. Whenever the list takes the focus its current row
// is selected, so it shows in the highlight colour.
class FileListView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListView)

public:
    explicit FileListView(QWidget* parent = nullptr);

    FileListModel* files() const { return m_files; }
    // The selected row; -1 when none is.
    int selectedRow() const;

    // Fills the payload of a drag: emptied, then the selected row's full path as plain text.
    void fillDragData(QMimeData& Data) const;

    // Runs a drag; by default QDrag::exec, which returns when the button is released.
    using DragRunner = std::function<void(QDrag&)>;
    void setDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

signals:
    void itemClicked(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    FileListModel* m_files = nullptr;
    DragRunner m_runDrag;
};

}  // namespace quorlix
