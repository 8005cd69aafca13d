// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/DialogHook.h"

namespace quorlix {

namespace {

// Dialog messages reach whichever target was set last through this one shared pointer, and a
// target's destructor resets it so that no message goes to a dead object.
DialogHookTarget* s_hookTarget = nullptr;

}  // namespace

DialogHookTarget::~DialogHookTarget()
{
    // Destroying a target that has since been replaced leaves its successor hooked.
    if (s_hookTarget == this)
        DialogHook::clearHookTarget();
}

namespace DialogHook {

void setHookTarget(DialogHookTarget* target)
{
    s_hookTarget = target;
}

DialogHookTarget* getHookTarget()
{
    return s_hookTarget;
}

void clearHookTarget()
{
    s_hookTarget = nullptr;
}

qint32 hookProcedure(QWidget* dialogWindow, DialogMessage msg, const DialogNotifyHeader* header)
{
    return s_hookTarget ? s_hookTarget->handleHookMessage(dialogWindow, msg, header) : 0;
}

}  // namespace DialogHook

}  // namespace quorlix
