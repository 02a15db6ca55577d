#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TRect.h"

#include <QRegion>

class QPainter;
class QWidget;
class TCanvas;
class TControl;
class TWinControl;

namespace Vcl::Morvctrls {

// Paints a control's client area: (painter, erase the background first, the
// area asked for or null for the whole clip).
using TPaintClientEvent = TClosure<void(QPainter* DC, bool Erase, const TRect* Rect)>;
// Paints a control's background into the area (null: the whole clip).
using TPaintBackgroundEvent = TClosure<void(QPainter* DC, const TRect* Rect)>;

// Printing a tree of controls into a painter, as a transparent control does
// to show what lies beneath it. The painter's origin is the printed
// control's window origin (client origin without PRF_NONCLIENT). Children
// print front to back, each taken out of the clip once printed, so that
// every pixel is painted once. A library control prints through its own
// paint code, any other widget through QWidget::render without its children.
class TControlPrinting {
public:
    static bool PrintControlTo(QWidget* Control, QPainter* DC, int X, int Y, unsigned Flags, const QWidget* StopAt,
        bool SaveContexts, QRegion* Rgn);
    static void PrintClientTo(QWidget* C, QPainter* DC, unsigned Flags, const TPaintClientEvent& Paint);
    // The parent's client area (and, WithSiblings, the siblings below C)
    // under C, in C's client coordinates.
    static bool DrawControlParentBackground(QWidget* C, QPainter* DC, bool WithSiblings);
    static bool EraseParentBackground(QWidget* C, QPainter* DC);
    static bool PerformEraseBackground(QWidget* W, QPainter* DC);
    static bool FillBackground(TWinControl* C, QPainter* DC, const TRect* R);
    static bool EraseBackground(TWinControl* C, QPainter* DC, const TRect* R);
    static bool PaintTo(QWidget* C, QPainter* DC, int X, int Y);
    static bool PaintTo(QWidget* C, TCanvas* Canvas, int X, int Y);

private:
    // Whether a live paint of C has the parent's picture (with the siblings
    // below when WithSiblings, without any overlapping one else) beneath it.
    static bool ParentPaintedBeneath(const QWidget* C, const QPainter* DC, bool WithSiblings);
    static bool PrintOwn(QWidget* Control, QPainter* DC, unsigned Flags);
    static void PrintClient(QWidget* Control, QPainter* DC, unsigned Flags);
    static void PrintChildren(QWidget* Control, QPainter* DC, unsigned Flags, const QWidget* StopAt, bool SaveContexts);
    // A label, image or paint box: drawn on its parent's surface, so part of
    // the parent's own picture, beneath every windowed child.
    static bool IsGraphicControl(const QWidget* W);
    static void PrintGraphicChildren(QWidget* Control, QPainter* DC, unsigned Flags);
};

} // namespace Vcl::Morvctrls
