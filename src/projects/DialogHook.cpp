#include "projects/DialogHook.h"

#include "projects/CommonDialog.h"

#include <QPointer>

namespace quorlix {

namespace DialogHook {

namespace {

QPointer<CommonDialog>& hookTarget()
{
    static QPointer<CommonDialog> target;
    return target;
}

}  // namespace

void setHookTarget(CommonDialog* dialog)
{
    hookTarget() = dialog;
}

CommonDialog* getHookTarget()
{
    return hookTarget().data();
}

void clearHookTarget()
{
    hookTarget().clear();
}

qint32 hookProcedure(QWidget* dialogWindow, qint32 msg, const DialogNotifyHeader* header)
{
    CommonDialog* target = getHookTarget();
    return target ? target->handleHookMessage(dialogWindow, msg, header) : 0;
}

QString trimAtNull(const QString& text)
{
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

}  // namespace DialogHook

}  // namespace quorlix
