/*
 * Passes file dialog messages to the single registered dialog, or answers 0 when there is none,
 * and trims text at a null character.
 */
#include "projects/mDialogHook.h"

#include "projects/cNewDialog.h"

#include <QPointer>

namespace mDialogHook {

namespace {

QPointer<cNewDialog>& hookTarget()
{
    // A QPointer turns null when its dialog is destroyed, so a late message finds no target.
    static QPointer<cNewDialog> target;
    return target;
}

}  // namespace

void SetHookTarget(cNewDialog* dialog)
{
    hookTarget() = dialog;
}

cNewDialog* GetHookTarget()
{
    return hookTarget().data();
}

void ClearHookTarget()
{
    hookTarget().clear();
}

qint32 FileDialogHookProc(QWidget* hDlg, qint32 msg, const DialogNotifyHeader* lParam)
{
    cNewDialog* target = GetHookTarget();
    return target ? target->DialogHook(hDlg, msg, lParam) : 0;
}

QString TrimAtNull(const QString& text)
{
    QStringView kept(text);
    const qsizetype nul = kept.indexOf(QChar(u'\0'));
    if (nul >= 0)
        kept = kept.left(nul);
    // Trimming follows the cut, so spaces before the null go too.
    while (kept.startsWith(u' '))
        kept = kept.mid(1);
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept.toString();
}

}  // namespace mDialogHook
