// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

class QWidget;

namespace quorlix {

// The messages a hooked open dialog hands to its hook, with the codes of their system counterparts.
enum class DialogMessage : qint32 {
    Destroy = 0x2,       // the dialog closed
    InitDialog = 0x110,  // the dialog is set up and about to show
    Notify = 0x4E,       // a notification; its header tells which
};

// What a notification reports, with the codes of its system counterpart.
enum class DialogNotification : qint32 {
    SelectionChange = -602,  // another file was selected
    FolderChange = -603,     // another folder was entered
    FileOk = -606,           // a file was accepted with OK
    TypeChange = -607,       // another file type was chosen
};

// The header of a notification: which dialog sent it and what it reports.
struct DialogNotifyHeader {
    QWidget* hwndFrom = nullptr;
    quintptr idFrom = 0;
    DialogNotification code{};
};

// An object that the open dialog's hook can serve: it handles the messages of its hooked dialog.
// One that goes away while the hook remembers it is forgotten.
class DialogHookTarget {
public:
    // Handles one message of the hooked dialog; the hook gives its result.
    virtual qint32 handleHookMessage(QWidget* dialogWindow, DialogMessage msg, const DialogNotifyHeader* header) = 0;

protected:
    DialogHookTarget() = default;
    ~DialogHookTarget();
    Q_DISABLE_COPY_MOVE(DialogHookTarget)
};

// The one object that the open dialog's hook serves at a time.
namespace DialogHook {

// Remembers target without owning it.
void setHookTarget(DialogHookTarget* target);
// The remembered object, or none.
DialogHookTarget* getHookTarget();
void clearHookTarget();

// The hook of the open dialog: hands each message to the remembered object and gives its result,
// 0 when no object is remembered.
qint32 hookProcedure(QWidget* dialogWindow, DialogMessage msg, const DialogNotifyHeader* header);

}  // namespace DialogHook

}  // namespace quorlix
