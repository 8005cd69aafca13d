// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QListWidget>
#include <QString>

namespace quorlix {

// The folder list of the explorer: the current folder's ancestors from the root down, the current
// folder, then its sub-folders, each entry standing for a full path. Double-clicking an entry opens it.
class FolderList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderList)

public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows the folder; false, with nothing changed, when it cannot be read. Raises Change when the
    // list moves to another folder.
    bool setPath(const QString& path);

    // The full path of an entry; "" for an index outside the list.
    QString list(int index) const;
    int listCount() const { return count(); }
    // The highlighted entry; -1 when none is.
    int listIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }

signals:
    void changed();
    // A typed character, before the list handles the key itself.
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_path;
};

}  // namespace quorlix
