#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace quorlix {
class CommonDialog;

// The messages a hooked open dialog hands to its hook, with the codes of their system counterparts.
namespace DialogMessage {
inline constexpr qint32 Destroy = 0x2;       // the dialog closed
inline constexpr qint32 InitDialog = 0x110;  // the dialog is set up and about to show
inline constexpr qint32 Notify = 0x4E;       // a notification; its header tells which
}  // namespace DialogMessage

namespace DialogNotification {
inline constexpr qint32 SelectionChange = -602;  // another file was selected
inline constexpr qint32 FolderChange = -603;     // another folder was entered
inline constexpr qint32 FileOk = -606;           // a file was accepted with OK
inline constexpr qint32 TypeChange = -607;       // another file type was chosen
}  // namespace DialogNotification

// The header of a notification: which dialog sent it and what it reports.
struct DialogNotifyHeader {
    QWidget* hwndFrom = nullptr;
    quintptr idFrom = 0;
    qint32 code = 0;
};

// The one dialog object that the open dialog's hook serves at a time.
namespace DialogHook {

// Remembers dialog without owning it; a dialog object that goes away is forgotten by itself.
void setHookTarget(CommonDialog* dialog);
// The remembered dialog object, or none.
CommonDialog* getHookTarget();
void clearHookTarget();

// The hook of the open dialog: hands each message to the remembered object's DialogHook and gives
// its result, 0 when no object is remembered.
qint32 hookProcedure(QWidget* dialogWindow, qint32 msg, const DialogNotifyHeader* header);

// The text up to its first NUL character, without blanks at either end.
QString trimAtNull(const QString& text);

}  // namespace DialogHook

}  // namespace quorlix
