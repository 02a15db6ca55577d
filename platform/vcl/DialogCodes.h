#pragma once
#include "platform/vcl/TMessage.h"

// Which keys a control takes for itself instead of leaving them to its
// dialog: a control answers WM_GETDLGCODE with these bits; Tab, Enter and
// Escape keep their dialog meaning unless it asks for them.
constexpr unsigned WM_GETDLGCODE = 0x0087;
constexpr unsigned CM_WANTSPECIALKEY = CM_BASE + 46;
constexpr unsigned DLGC_WANTARROWS = 0x0001;
constexpr unsigned DLGC_WANTTAB = 0x0002;
constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
