// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "projects/CommonDialog.h"

#include <QFileDialog>
#include <QList>

class QAbstractItemView;

namespace quorlix {

class RawNameProxyModel;

// The Qt file dialog of CommonDialog. It refuses, with a message, a name whose folder or file must
// exist and does not; everything else, entering a typed folder included, is the Qt dialog's own. Its
// list holds also the files whose names are not valid UTF-8 (shown escaped, see RawFileNames.h), and
// such a name may be typed in its escaped form.
class FileDialog final : public QFileDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDialog)

public:
    FileDialog(QWidget* owner, DialogFlags flags);

    void accept() override;

    // The file chosen with the last OK: for a listed or typed name that is not valid UTF-8 its
    // lossless path, else the dialog's own selected file.
    QString chosenPath() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedAddedName();
    QString selectedPath() const;
    QString refusalFor(const QString& path) const;
    bool activatesAddedRow(QObject* watched, QEvent* event) const;

    const DialogFlags m_flags;
    RawNameProxyModel* m_names;
    QList<QAbstractItemView*> m_views;
    QString m_chosen;
};

}  // namespace quorlix
