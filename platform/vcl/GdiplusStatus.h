#pragma once

namespace Gdiplus {

// What the picture decoder answers.
enum Status : int {
    Ok,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    InsufficientBuffer,
    NotImplemented,
    Win32Error,
    WrongState,
    Aborted,
    FileNotFound,
    ValueOverflow,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    UnsupportedGdiplusVersion,
    GdiplusNotInitialized,
    PropertyNotFound,
    PropertyNotSupported,
};

// A rectangle as left, top, width and height.
struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

} // namespace Gdiplus
