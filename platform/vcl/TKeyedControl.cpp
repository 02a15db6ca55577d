/*
 * Turns key presses into KeyDown calls and repaints on focus changes. A key without a virtual key
 * code goes to the base class; one with a code ends at KeyDown.
 */
#include "platform/vcl/TKeyedControl.h"

#include "platform/vcl/TShiftState.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>

void TKeyedControl::keyPressEvent(QKeyEvent* Event)
{
    std::uint16_t key = VirtualKeys::FromKeyEvent(*Event);
    if (key == 0) {
        TCustomControl::keyPressEvent(Event);
        return;
    }
    KeyDown(key, TShiftState::FromQt(Event->modifiers()));
}

void TKeyedControl::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    Invalidate();
}

void TKeyedControl::focusOutEvent(QFocusEvent* Event)
{
    TCustomControl::focusOutEvent(Event);
    Invalidate();
}
