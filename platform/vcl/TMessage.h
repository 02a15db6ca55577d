#pragma once
#include <cstdint>

// A window message as a control's WindowProc receives it. Paint and print
// messages carry the painter to draw with in WParam.
struct TMessage {
    unsigned Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// The signed 16-bit coordinates packed into a mouse message's LParam.
constexpr intptr_t PointToLParam(int X, int Y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(Y & 0xFFFF) << 16) | static_cast<uint32_t>(X & 0xFFFF));
}
constexpr int LParamX(intptr_t LParam)
{
    return static_cast<int16_t>(LParam & 0xFFFF);
}
constexpr int LParamY(intptr_t LParam)
{
    return static_cast<int16_t>((LParam >> 16) & 0xFFFF);
}

constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_SETREDRAW = 0x000B;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_NCHITTEST = 0x0084;
constexpr unsigned BM_SETCHECK = 0x00F1;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_NCPAINT = 0x0085;
constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
constexpr unsigned WM_NCLBUTTONUP = 0x00A2;
constexpr unsigned WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
constexpr unsigned WM_NCMBUTTONDOWN = 0x00A7;
constexpr unsigned WM_NCXBUTTONDOWN = 0x00AB;
constexpr unsigned WM_QUERYUISTATE = 0x0129;
// WM_QUERYUISTATE's answer: the focus cues are hidden.
constexpr intptr_t UISF_HIDEFOCUS = 0x1;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_XBUTTONDOWN = 0x020B;
constexpr unsigned WM_XBUTTONUP = 0x020C;
constexpr unsigned WM_XBUTTONDBLCLK = 0x020D;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_MOUSELEAVE = 0x02A3;
constexpr unsigned WM_PRINT = 0x0317;
constexpr unsigned WM_PRINTCLIENT = 0x0318;

// The component library's own messages.
constexpr unsigned CM_BASE = 0xB000;
constexpr unsigned CM_CANCELMODE = CM_BASE + 4;
constexpr unsigned CM_DIALOGKEY = CM_BASE + 5;
constexpr unsigned CM_FOCUSCHANGED = CM_BASE + 7;
constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr unsigned CM_COLORCHANGED = CM_BASE + 13;
constexpr unsigned CM_FONTCHANGED = CM_BASE + 14;
constexpr unsigned CM_CTL3DCHANGED = CM_BASE + 16;
constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
constexpr unsigned CM_INVALIDATE = CM_BASE + 37;
constexpr unsigned CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr unsigned CM_ISTOOLCONTROL = CM_BASE + 66;
constexpr unsigned CM_DOCKCLIENT = CM_BASE + 70;

// Mouse key flags of a client mouse message's WParam (low word).
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;
constexpr unsigned MK_XBUTTON1 = 0x0020;
constexpr unsigned MK_XBUTTON2 = 0x0040;

// Hit-test answers of WM_NCHITTEST.
constexpr intptr_t HTTRANSPARENT = -1;
constexpr intptr_t HTNOWHERE = 0;
constexpr intptr_t HTCLIENT = 1;
constexpr intptr_t HTCAPTION = 2;
constexpr intptr_t HTBORDER = 18;

// Flags of WM_PRINT and WM_PRINTCLIENT.
constexpr unsigned PRF_CHECKVISIBLE = 0x01;
constexpr unsigned PRF_NONCLIENT = 0x02;
constexpr unsigned PRF_CLIENT = 0x04;
constexpr unsigned PRF_ERASEBKGND = 0x08;
constexpr unsigned PRF_CHILDREN = 0x10;
constexpr unsigned PRF_OWNED = 0x20;

// Bit 30 of a key message's LParam: the key was already down (an
// auto-repeat).
constexpr intptr_t KF_REPEAT_BIT = 0x40000000;
