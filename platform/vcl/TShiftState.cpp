/*
 * Translates Qt's modifier and button flags into the set one by one; neither carries a double
 * click, so a caller that knows of one adds ssDouble.
 */
#include "platform/vcl/TShiftState.h"

TShiftState TShiftState::FromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState state;
    if (Modifiers & Qt::ShiftModifier)
        state << ssShift;
    if (Modifiers & Qt::AltModifier)
        state << ssAlt;
    if (Modifiers & Qt::ControlModifier)
        state << ssCtrl;
    if (Buttons & Qt::LeftButton)
        state << ssLeft;
    if (Buttons & Qt::RightButton)
        state << ssRight;
    if (Buttons & Qt::MiddleButton)
        state << ssMiddle;
    return state;
}
