/*
 * Sets or clears only the right-to-left reading flag; without a control it is cleared.
 */
#include "platform/vcl/TControlCanvas.h"

#include "platform/vcl/TControl.h"

void TControlCanvas::UpdateTextFlags()
{
    const int flags = TextFlags() & ~ETO_RTLREADING;
    SetTextFlags(control_ && control_->isRightToLeft() ? flags | ETO_RTLREADING : flags);
}
