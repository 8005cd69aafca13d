// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/CommonDialog.h"

#include "core/ComponentError.h"
#include "projects/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlix {

namespace {

const QString kCancelSource = QStringLiteral("Run-time error");
const QString kCancelDescription = QStringLiteral("Cancel was selected");
// Save and font cancels share one code, so a caller handling both has to know which method it
// called.
constexpr qint32 kOpenCancelled = 1002;
constexpr qint32 kSaveCancelled = 1001;
constexpr qint32 kFontCancelled = 1001;
constexpr qint32 kColorCancelled = 1004;
constexpr qsizetype kFileNameLength = 260;

// A font dialog that refuses a point size outside the limits it was given (0: no limit).
class FontDialog final : public QFontDialog {
public:
    FontDialog(const QFont& initial, QWidget* owner, qint32 minSize, qint32 maxSize)
        : QFontDialog(initial, owner), m_min(minSize), m_max(maxSize)
    {
        // Qt's own widget dialog stays open when done() returns early, which the size check relies
        // on.
        setOption(QFontDialog::DontUseNativeDialog);
    }

    // Accepting and rejecting both end here, but only accepting is checked. Returning without the
    // base call leaves the dialog open for another choice. Under an answerer, a refused accept
    // therefore leaves the dialog unfinished, and run() then rejects it.
    void done(int result) override
    {
        if (result == QDialog::Accepted) {
            // The current font is read because selectedFont() is set only once the base class has
            // accepted.
            const QString refusal = refusalFor(currentFont().pointSizeF());
            if (!refusal.isEmpty()) {
                MessageBox::show(this, refusal, MessageButtons::Ok, MessageIcon::Exclamation, windowTitle());
                return;
            }
        }
        QFontDialog::done(result);
    }

private:
    QString refusalFor(double size) const
    {
        // Both limits are inclusive. With 8 and 12, a size of 7.5 or 12.5 is refused while 8 and
        // 12 pass.
        const bool tooSmall = m_min > 0 && size < m_min;
        const bool tooLarge = m_max > 0 && size > m_max;
        if (!tooSmall && !tooLarge)
            return QString();
        if (m_min > 0 && m_max > 0)
            return QStringLiteral("Size must be between %1 and %2 points.").arg(m_min).arg(m_max);
        if (m_min > 0)
            return QStringLiteral("Size must be at least %1 points.").arg(m_min);
        return QStringLiteral("Size must be at most %1 points.").arg(m_max);
    }

    const qint32 m_min;
    const qint32 m_max;
};

// The file types of a filter held in its NUL form, as Qt name filters "description (patterns)"; the
// dialog shows only the descriptions. The list ends at the first pair without a description or a pattern.
QStringList toQtFilters(const QString& held)
{
    // "Text", NUL, "*.txt;*.log" and two NULs split into two filled parts and two empty ones. The
    // first pair becomes "Text (*.txt *.log)", as Qt separates patterns by blanks, and the empty
    // part after it ends the loop.
    const QStringList parts = held.split(QChar(u'\0'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty() && !parts[i + 1].isEmpty(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
    return filters;
}

// The 0-based number of the file type a dialog reports as selected, in the full form or as shown; -1
// for none.
qsizetype filterIndexOf(const QStringList& qtFilters, const QString& selected)
{
    for (qsizetype i = 0; i < qtFilters.size(); ++i) {
        const QString& filter = qtFilters[i];
        // Cutting at the last " (" removes only the appended patterns: "Text (*.txt) (*.TXT)" is
        // compared as "Text (*.txt)". Where two types share a description, the first one wins.
        if (filter == selected || filter.left(filter.lastIndexOf(QStringLiteral(" ("))).simplified() == selected)
            return i;
    }
    return -1;
}

// The offset of the extension (after its full stop) within a path: the path's length when the file
// name has no full stop, 0 when it ends in one.
qint16 extensionOffset(const QString& path)
{
    // A full stop before this position belongs to a folder. "/a.b/file" therefore has no extension
    // and gives its length, 9, while "/a/b.txt" gives 5 and "/a/b." gives 0.
    const qsizetype nameStart = path.size() - QFileInfo(path).fileName().size();
    const qsizetype dot = path.lastIndexOf(u'.');
    qsizetype offset = path.size();
    if (dot >= nameStart)
        offset = dot == path.size() - 1 ? 0 : dot + 1;
    // Longer paths are capped at 32767 so that the narrowing cannot wrap to a negative offset.
    return qint16(std::min<qsizetype>(offset, std::numeric_limits<qint16>::max()));
}

// The text up to its first NUL character, without blanks at either end.
QString trimAtNull(const QString& text)
{
    // The cut at the NUL comes first, so blanks directly before it are trimmed too. Only the space
    // character counts as a blank; tabs stay.
    QStringView kept(text);
    const qsizetype nul = kept.indexOf(QChar(u'\0'));
    if (nul >= 0)
        kept = kept.left(nul);
    while (kept.startsWith(u' '))
        kept = kept.mid(1);
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept.toString();
}

// Hands the open dialog's own signals to the hook, as the messages of its system counterpart.
void connectHook(QFileDialog& dialog)
{
    // The header lives on the stack for the length of one call, so a receiver must not keep its
    // address.
    const auto notify = [&dialog](DialogNotification code) {
        const DialogNotifyHeader header{&dialog, 0, code};
        DialogHook::hookProcedure(&dialog, DialogMessage::Notify, &header);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [notify] { notify(DialogNotification::SelectionChange); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [notify] { notify(DialogNotification::FolderChange); });
    QObject::connect(&dialog, &QFileDialog::fileSelected, &dialog, [notify] { notify(DialogNotification::FileOk); });
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [notify] { notify(DialogNotification::TypeChange); });
    // This signal follows a rejection as well as an acceptance, so the closing message is sent
    // either way.
    QObject::connect(&dialog, &QDialog::finished, &dialog,
                     [&dialog] { DialogHook::hookProcedure(&dialog, DialogMessage::Destroy, nullptr); });
}

}  // namespace

CommonDialog::CommonDialog(QObject* parent) : QObject(parent), m_initDir(QCoreApplication::applicationDirPath())
{
    setFilter(QStringLiteral("All Files|*.*"));
    initCustomColors();
}

void CommonDialog::initCustomColors()
{
    // The array index doubles as the system colour number, so the palette starts with system
    // colours 0 to 15.
    for (size_t i = 0; i < m_customColors.size(); ++i)
        m_customColors[i] = toColorRef(systemColor(SystemColor(i)));
}

// Returns true only for an accepted dialog. The dialog must be fully set up, with its hook
// connected, before it comes here.
bool CommonDialog::run(QDialog& dialog)
{
    const Answerer* answerer = ScopedAnswerer::current();
    if (!answerer)
        return dialog.exec() == QDialog::Accepted;

    // The result code alone cannot tell a rejected dialog from one still open, since both read as
    // not accepted. Rejecting an open one also emits finished, so a hooked dialog still reports
    // its closing.
    bool finished = false;
    const QMetaObject::Connection watch =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { finished = true; });
    (*answerer)(dialog);
    if (!finished)
        dialog.reject();
    // The connection holds a reference to the local flag, and the dialog outlives this function.
    QObject::disconnect(watch);
    return dialog.result() == QDialog::Accepted;
}

qint32 CommonDialog::handleHookMessage(QWidget* dialogWindow, DialogMessage msg, const DialogNotifyHeader* header)
{
    switch (msg) {
    case DialogMessage::Destroy:
        emit dialogClose();
        break;
    case DialogMessage::InitDialog:
        emit initDialog(dialogWindow);
        break;
    case DialogMessage::Notify:
        // The notification code is in the header, so a notification without one raises nothing.
        if (!header)
            break;
        switch (header->code) {
        case DialogNotification::SelectionChange:
            emit fileChange(dialogWindow);
            break;
        case DialogNotification::FolderChange:
            emit folderChange(dialogWindow);
            break;
        case DialogNotification::FileOk:
            emit dialogOK(dialogWindow);
            break;
        case DialogNotification::TypeChange:
            emit typeChange(dialogWindow);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return 0;
}

void CommonDialog::centerDialog(QWidget* dialogWindow, const QWidget* centreOn)
{
    // The caller may pass a child widget; the window that contains it is what moves.
    QWidget* window = dialogWindow->window();
    QRect target;
    if (centreOn) {
        // A top-level window's frame is already in screen coordinates, while a child's position is
        // relative to its parent and has to be mapped.
        target = centreOn->isWindow() ? centreOn->frameGeometry()
                                      : QRect(centreOn->mapToGlobal(QPoint(0, 0)), centreOn->size());
    } else if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        target = screen->availableGeometry();
    }
    // This also covers the empty rectangle left when no screen was found: the window stays where
    // it is.
    if (target.x() + target.width() <= 0 || target.y() + target.height() <= 0)
        return;
    const QRect dialog = window->frameGeometry();
    // Whole-number halves, truncated toward zero.
    const qint32 x = target.x() + (target.width() - dialog.width()) / 2;
    // For a target at y 20 with height 1000 and a dialog 301 high, this gives 20 + 699 / 2 = 369.
    // A dialog larger than the target overhangs it on both sides.
    const qint32 y = target.y() + (target.height() - dialog.height()) / 2;
    window->move(x, y);
}

qint32 CommonDialog::customColor(qint16 i) const
{
    if (i < 0 || size_t(i) >= m_customColors.size())
        return -1;
    return m_customColors[size_t(i)];
}

QString CommonDialog::filter() const
{
    // Undoes setFilter(): at most two closing bars are dropped, so "All Files|*.*" comes back
    // unchanged, while a single bar at the end of the value that was set is lost.
    QString text = m_filter;
    text.replace(QChar(u'\0'), u'|');
    if (text.endsWith(u'|'))
        text.chop(1);
    if (text.endsWith(u'|'))
        text.chop(1);
    return text;
}

void CommonDialog::setFilter(const QString& value)
{
    // NULs already at the end count towards the two required, so "A|*.a|" gains one and "A|*.a"
    // gains two. An empty value becomes two NULs, which toQtFilters() turns into an empty list.
    const QString end(2, QChar(u'\0'));
    QString held = value;
    held.replace(u'|', QChar(u'\0'));
    if (!held.endsWith(end))
        held.append(QChar(u'\0'));
    if (!held.endsWith(end))
        held.append(QChar(u'\0'));
    m_filter = held;
}

qint32 CommonDialog::fontSize() const
{
    // A font sized in pixels has a point size of -1 in Qt.
    return qint32(roundHalfEven(m_font.pointSizeF()));
}

void CommonDialog::setFontSize(qint32 value)
{
    // Qt requires a point size above zero, so other values leave the font unchanged.
    if (value > 0)
        m_font.setPointSizeF(value);
}

void CommonDialog::showOpen()
{
    showFileDialog(false);
}

void CommonDialog::showSave()
{
    showFileDialog(true);
}

void CommonDialog::showFileDialog(bool save)
{
    // Only the open dialog is hooked; the save dialog leaves the hook target alone.
    const bool hooked = !save && m_hook;
    // Works on a copy, which reaches m_flags only through copyBackFileDialog(), so a cancelled
    // dialog leaves the property alone.
    DialogFlags recordFlags = m_flags;
    if (hooked) {
        DialogHook::setHookTarget(this);
        recordFlags |= DialogFlag::Explorer | DialogFlag::EnableHook;
    }

    FileDialog dialog(m_hwnd, recordFlags);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!m_dialogTitle.isEmpty())
        dialog.setWindowTitle(m_dialogTitle);
    dialog.setDirectory(m_initDir);
    const QStringList qtFilters = toQtFilters(m_filter);
    if (!qtFilters.isEmpty()) {
        dialog.setNameFilters(qtFilters);
        // The property counts from 1: with three types, 3 selects entry 2, while 0 or 4 falls back
        // to the first.
        const qsizetype index = m_filterIndex - 1;
        dialog.selectNameFilter(qtFilters.value(index >= 0 && index < qtFilters.size() ? index : 0));
    }
    dialog.setDefaultSuffix(m_defaultExt);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName.left(kFileNameLength));
    if (hooked) {
        // Connecting after the set-up keeps the directory and filter calls above from raising
        // events, and makes the initialising message the first one the hook gets.
        connectHook(dialog);
        DialogHook::hookProcedure(&dialog, DialogMessage::InitDialog, nullptr);
    }

    const bool chosen = run(dialog);
    // The target has to stay set throughout run(), which delivers the closing message, and is
    // cleared before a cancel can throw.
    if (!save)
        DialogHook::clearHookTarget();

    if (chosen)
        copyBackFileDialog(dialog, recordFlags, qtFilters);
    else if (m_cancelError)
        throw ComponentError(save ? kSaveCancelled : kOpenCancelled, kCancelSource, kCancelDescription);
}

// Called only for an accepted dialog. qtFilters must be the list the dialog was given, because the
// picked type is numbered by its position there.
void CommonDialog::copyBackFileDialog(const FileDialog& dialog, DialogFlags recordFlags, const QStringList& qtFilters)
{
    m_flags = recordFlags;
    // The chosen path is taken whole: on this platform a file name may end in a blank.
    const QString chosen = dialog.chosenPath();
    m_fileName = chosen;
    m_fileTitle = QFileInfo(chosen).fileName();
    m_fileExt = extensionOffset(chosen);
    setFilter(trimAtNull(m_filter));  // only the first description is left
    m_initDir = trimAtNull(m_initDir);
    // The list was built before the filter was shortened, so it still holds every type. If no
    // entry matches, the old index stays.
    const qsizetype picked = filterIndexOf(qtFilters, dialog.selectedNameFilter());
    if (picked >= 0)
        m_filterIndex = qint16(picked + 1);
}

void CommonDialog::showFont()
{
    DialogFlags flags = m_flags;
    if (!flags.testFlag(DialogFlag::PrinterFonts))
        flags |= DialogFlag::ScreenFonts;
    if (m_fontColor > 0)
        flags |= DialogFlag::Effects;
    if (m_fontMinSize > 0 || m_fontMaxSize > 0)
        flags |= DialogFlag::LimitSize;
    // Hook, template and Apply bits are removed even if the caller set them. Flags of 0 with a
    // maximum size of 12 and no font colour end as 0x1 + 0x2000 + 0x40 = 0x2041.
    flags &= ~(DialogFlag::FontEnableHook | DialogFlag::FontEnableTemplate | DialogFlag::Apply);
    flags |= DialogFlag::InitToLogFont;
    m_flags = flags;

    // The limit bit may also come from the caller; with both sizes at 0 it restricts nothing.
    const bool limited = flags.testFlag(DialogFlag::LimitSize);
    FontDialog dialog(m_font, m_hwnd, limited ? m_fontMinSize : 0, limited ? m_fontMaxSize : 0);
    if (!run(dialog)) {
        if (m_cancelError)
            throw ComponentError(kFontCancelled, kCancelSource, kCancelDescription);
        return;
    }

    // The Qt dialog offers no text colour: the colour it started with is the one chosen.
    m_fontColor = m_color;
    const QFont chosen = dialog.selectedFont();
    // Copying attribute by attribute keeps the other settings of m_font. The weight is set after
    // bold so that the exact weight, not just bold or normal, is what remains.
    m_font.setBold(chosen.bold());
    m_font.setItalic(chosen.italic());
    m_font.setStrikeOut(chosen.strikeOut());
    m_font.setUnderline(chosen.underline());
    m_font.setWeight(chosen.weight());
    // For example, 10.26 becomes 103 / 10 = 10.3.
    m_font.setPointSizeF(std::round(chosen.pointSizeF() * 10) / 10);  // tenths of a point
    m_font.setFamily(chosen.family());
}

void CommonDialog::showColor()
{
    QColorDialog dialog(fromColorRef(resolveColorRef(m_color)), m_hwnd);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Qt keeps one set of custom colours for the whole application, so this object's own are
    // loaded before each run and fetched afterwards.
    for (size_t i = 0; i < m_customColors.size(); ++i)
        QColorDialog::setCustomColor(int(i), fromColorRef(m_customColors[i]));

    const bool chosen = run(dialog);
    // Fetched before the outcome is examined, so custom colours edited in a cancelled dialog are
    // kept even when the cancel throws.
    for (size_t i = 0; i < m_customColors.size(); ++i)
        m_customColors[i] = toColorRef(QColorDialog::customColor(int(i)));

    if (chosen)
        m_color = toColorRef(dialog.selectedColor());
    else if (m_cancelError)
        throw ComponentError(kColorCancelled, QString(), QStringLiteral("Choose Color Dialog was canceled"));
    else
        m_color = -1;
}

}  // namespace quorlix
