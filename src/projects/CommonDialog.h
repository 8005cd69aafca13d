// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ScopedOverride.h"
#include "projects/DialogHook.h"

#include <QFlags>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class QDialog;
class QWidget;

namespace quorlix {

class FileDialog;

// Flag bits of the dialogs, with the values of their system counterparts; the flags value keeps
// every other bit it is given as well.
enum class DialogFlag : qint32 {
    // File dialogs.
    EnableHook = 0x20,
    PathMustExist = 0x800,
    FileMustExist = 0x1000,
    Explorer = 0x80000,
    // Font dialog.
    ScreenFonts = 0x1,
    PrinterFonts = 0x2,
    FontEnableHook = 0x8,
    FontEnableTemplate = 0x10,
    InitToLogFont = 0x40,
    Effects = 0x100,
    Apply = 0x200,
    LimitSize = 0x2000,
};
Q_DECLARE_FLAGS(DialogFlags, DialogFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogFlags)

// Runs the standard dialogs (open file, save file, font, colour): the caller sets the properties,
// calls one Show... method and reads the results back from the same properties. A cancelled dialog
// leaves the properties as they were, or throws a ComponentError when CancelError is set. While an open
// dialog with Hook set is up, the object raises the dialog's events.
class CommonDialog final : public QObject, public DialogHookTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonDialog)

public:
    explicit CommonDialog(QObject* parent = nullptr);

    // Centres the window of dialogWindow on centreOn, or on the screen's work area when there is none.
    static void centerDialog(QWidget* dialogWindow, const QWidget* centreOn);

    // After ShowOpen or ShowSave: the offset of the extension within FileName (its length when the
    // name has no extension, 0 when it ends in a full stop).
    qint16 fileExt() const { return m_fileExt; }
    void setFileExt(qint16 value) { m_fileExt = value; }
    // The owner window of the dialogs.
    QWidget* hwnd() const { return m_hwnd; }
    void setHwnd(QWidget* value) { m_hwnd = value; }

    void showSave();
    void showOpen();
    void showFont();
    void showColor();

    // The 16 custom colours of the colour dialog; -1 for an index outside 0 to 15.
    qint32 customColor(qint16 i) const;
    // Initial and chosen colour of the colour dialog; -1 after a cancel without CancelError.
    qint32 color() const { return m_color; }
    void setColor(qint32 value) { m_color = value; }
    // The text colour of the font dialog.
    qint32 fontColor() const { return m_fontColor; }
    void setFontColor(qint32 value) { m_fontColor = value; }
    // The smallest and largest point size the font dialog accepts; 0 for no limit.
    void setFontMinSize(qint32 value) { m_fontMinSize = value; }
    void setFontMaxSize(qint32 value) { m_fontMaxSize = value; }
    // The folder the file dialogs open in; the program folder at first.
    QString initDir() const { return m_initDir; }
    void setInitDir(const QString& value) { m_initDir = value; }

    // Four names of one flags value.
    DialogFlags fileFlags() const { return m_flags; }
    void setFileFlags(DialogFlags value) { m_flags = value; }
    DialogFlags flags() const { return m_flags; }
    void setFlags(DialogFlags value) { m_flags = value; }
    DialogFlags fontFlags() const { return m_flags; }
    void setFontFlags(DialogFlags value) { m_flags = value; }
    DialogFlags colorFlags() const { return m_flags; }
    void setColorFlags(DialogFlags value) { m_flags = value; }

    // File types as description and pattern pairs separated by bars, for instance
    // "Text (*.txt)|*.TXT|All Files|*.*"; several patterns of one type are separated by ";".
    QString filter() const;
    void setFilter(const QString& value);
    // 1-based number of the file type selected at start; after the dialog, the one the user picked.
    qint16 filterIndex() const { return m_filterIndex; }
    void setFilterIndex(qint16 value) { m_filterIndex = value; }
    // After the dialog: the chosen file's name without its folder.
    QString fileTitle() const { return m_fileTitle; }
    void setFileTitle(const QString& value) { m_fileTitle = value; }
    // Before: the name offered in the dialog (its first 260 characters); after: the chosen full path.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& value) { m_fileName = value; }
    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& value) { m_dialogTitle = value; }
    // Added to a file name typed without an extension.
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& value) { m_defaultExt = value; }
    bool cancelError() const { return m_cancelError; }
    void setCancelError(bool value) { m_cancelError = value; }

    // The font of the font dialog, and its parts.
    const QFont& font() const { return m_font; }
    void setFont(const QFont& value) { m_font = value; }
    bool fontBold() const { return m_font.bold(); }
    void setFontBold(bool value) { m_font.setBold(value); }
    bool fontItalic() const { return m_font.italic(); }
    void setFontItalic(bool value) { m_font.setItalic(value); }
    QString fontName() const { return m_font.family(); }
    void setFontName(const QString& value) { m_font.setFamily(value); }
    qint32 fontSize() const;
    void setFontSize(qint32 value);

    // Whether ShowOpen raises the dialog's events.
    bool hook() const { return m_hook; }
    void setHook(bool value) { m_hook = value; }

    // While an instance lives, its answerer takes every dialog instead of the screen: it gets the set-up
    // dialog (a QFileDialog, QFontDialog or QColorDialog) and accepts it or not; a dialog it leaves
    // open counts as cancelled. The youngest instance answers.
    using Answerer = std::function<void(QDialog&)>;
    using ScopedAnswerer = ScopedOverride<CommonDialog, Answerer>;

signals:
    void initDialog(QWidget* dialogWindow);
    void fileChange(QWidget* dialogWindow);
    void folderChange(QWidget* dialogWindow);
    void typeChange(QWidget* dialogWindow);
    void dialogOK(QWidget* dialogWindow);
    void dialogClose();

private:
    // Raises the events of the hooked open dialog; always 0.
    qint32 handleHookMessage(QWidget* dialogWindow, DialogMessage msg, const DialogNotifyHeader* header) override;
    void showFileDialog(bool save);
    void copyBackFileDialog(const FileDialog& dialog, DialogFlags recordFlags, const QStringList& qtFilters);
    static bool run(QDialog& dialog);
    void initCustomColors();

    qint16 m_fileExt = 0;
    QWidget* m_hwnd = nullptr;
    std::array<qint32, 16> m_customColors{};
    qint32 m_color = 0;
    qint32 m_fontColor = 0;
    qint32 m_fontMinSize = 0;
    qint32 m_fontMaxSize = 0;
    QString m_initDir;
    DialogFlags m_flags;
    QString m_filter;  // every bar a NUL, ending in two NULs
    qint16 m_filterIndex = 1;
    QString m_fileTitle;
    QString m_fileName;
    QString m_dialogTitle;
    QString m_defaultExt;
    bool m_cancelError = false;
    QFont m_font;
    bool m_hook = false;
};

}  // namespace quorlix
