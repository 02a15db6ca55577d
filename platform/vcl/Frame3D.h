#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TRect.h"

class TCanvas;

// Draws Width one-pixel rings along the inside of Rect, each with its left
// and top sides in TopColor and its right and bottom sides (with the corners
// they share with the others) in BottomColor; Rect comes back inside the
// rings.
void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
