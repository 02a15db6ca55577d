#pragma once
#include "platform/vcl/TSet.h"

// What a control does and how it is painted, fixed by its class.
enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csClickEvents,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csReplicatable,
    csNoStdEvents,
    csNeedsBorderPaint,
    csParentBackground,
    csPannable,
    csNoDesignVisible,
};
using TControlStyle = TSet<TControlStyleItem>;

// What a control is doing now.
enum TControlStateItem { csLButtonDown, csClicked, csPaintCopy, csPrintClient, csDesignerHide };
using TControlState = TSet<TControlStateItem>;
