/*
 * Turns a widget's updates off and on again; a null or since destroyed window is skipped.
 */
#include "platform/vcl/TWindowUpdateLock.h"

TWindowUpdateLock::TWindowUpdateLock(QWidget* Window) : FWindow(Window)
{
    if (Window && Window->updatesEnabled()) {
        Window->setUpdatesEnabled(false);
        FLocked = true;
    }
}

TWindowUpdateLock::~TWindowUpdateLock()
{
    if (FWindow && FLocked)
        FWindow->setUpdatesEnabled(true);
}
