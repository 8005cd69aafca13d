// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/FileDialog.h"

#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "projects/RawFileNames.h"
#include "projects/RawNameProxyModel.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

namespace quorlix {

namespace {

// The folder part of a path with "/" separators: "/" for a file in the root, "" for a bare name.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash == 0 ? QStringLiteral("/") : path.left(std::max<qsizetype>(slash, 0));
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

FileDialog::FileDialog(QWidget* owner, DialogFlags flags)
    : QFileDialog(owner), m_flags(flags), m_names(new RawNameProxyModel(this))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);   // only a flag could ask for that
    setOption(QFileDialog::HideNameFilterDetails);  // the descriptions show, as written
    setFileMode(QFileDialog::AnyFile);              // existence is checked here, by the flags
    setProxyModel(m_names);
    // An added row has no file in the dialog's own model, which would take its activation for a
    // way to the top of the file system: here it chooses the file, as for any other file.
    m_views = findChildren<QAbstractItemView*>();
    m_views.removeIf([this](const QAbstractItemView* view) { return view->model() != m_names; });
    for (QAbstractItemView* view : std::as_const(m_views)) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // Qt takes a row without a file in its model for a folder and leaves its name out of the file
    // name box; an added row's name goes there as any file's does.
    if (!m_views.isEmpty()) {
        connect(m_views.first()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &FileDialog::showSelectedAddedName);
    }
}

void FileDialog::showSelectedAddedName()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QModelIndexList rows = m_views.first()->selectionModel()->selectedRows();
    if (edit && rows.size() == 1 && !m_names->addedPath(rows.first()).isEmpty() && !edit->hasFocus())
        edit->setText(rows.first().data().toString());
}

void FileDialog::accept()
{
    const QString path = selectedPath();
    if (!path.isEmpty()) {
        const QString refusal = refusalFor(path);
        if (!refusal.isEmpty()) {
            MessageBox::show(this, refusal, MessageButtons::Ok, MessageIcon::Exclamation, windowTitle());
            return;
        }
    }
    m_chosen = path;
    QFileDialog::accept();
}

QString FileDialog::selectedPath() const
{
    // The views share one selection.
    const QModelIndexList rows =
        m_views.isEmpty() ? QModelIndexList() : m_views.first()->selectionModel()->selectedRows();
    for (const QModelIndex& row : rows) {
        const QString added = m_names->addedPath(row);
        if (!added.isEmpty())
            return added;
    }
    return fileForTypedPath(selectedFiles().value(0));
}

QString FileDialog::refusalFor(const QString& path) const
{
    if (folderExists(path))
        return QString();  // the dialog enters it
    const bool fileMustExist = m_flags.testFlag(DialogFlag::FileMustExist);
    const bool pathMustExist = fileMustExist || m_flags.testFlag(DialogFlag::PathMustExist);
    if (pathMustExist && !folderExists(folderOf(FileSystemService::platformPath(path))))
        return QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(nameOf(path));
    if (fileMustExist && !pathExists(path))
        return QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(nameOf(path));
    return QString();
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (activatesAddedRow(watched, event)) {
        accept();
        return true;
    }
    return QFileDialog::eventFilter(watched, event);
}

// The input by which an item view activates its row (see QAbstractItemView), on an added row.
bool FileDialog::activatesAddedRow(QObject* watched, QEvent* event) const
{
    for (const QAbstractItemView* view : m_views) {
        if (watched == view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return (key == Qt::Key_Return || key == Qt::Key_Enter)
                   && !m_names->addedPath(view->currentIndex()).isEmpty();
        }
        if (watched == view->viewport()) {
            const bool singleClick =
                view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view);
            const QEvent::Type activation = singleClick ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
            if (event->type() != activation)
                return false;
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            return !m_names->addedPath(view->indexAt(at)).isEmpty();
        }
    }
    return false;
}

}  // namespace quorlix
