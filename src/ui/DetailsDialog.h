// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QVBoxLayout;

namespace quorlix {

// A window of facts about a file or an image: blocks of plain-text lines, one under the other, that
// the user can select and copy, above a Close button. It is deleted when it closes, and modeless:
// the main window works on while it is open.
class DetailsDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailsDialog)

public:
    // Every line the dialog shows, block after block.
    QStringList lines() const;

protected:
    // name is the dialog's object name, title its caption.
    DetailsDialog(QWidget* mainWindow, const char* name, const QString& title);

    // A new block of lines, below those added before; name is its object name.
    QLabel* addBlock(const QString& name);

private:
    QVBoxLayout* m_blocks = nullptr;
    QList<QLabel*> m_labels;
};

}  // namespace quorlix
