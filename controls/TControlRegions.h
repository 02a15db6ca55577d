#pragma once
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TRect.h"

#include <QRegion>

class QPainter;
class QWidget;
class TWinControl;

namespace Vcl::Morvctrls {

// Window queries, coordinates and regions of controls, for any widget.
// Window coordinates start at the widget's top-left corner, frame included;
// client coordinates at the top-left of its contents rectangle; a widget's
// mask is its window region. Regions come back with their kind (Regions.h).
class TControlRegions {
public:
    static QWidget* GetControlParentWindow(const QWidget* C);
    static TWinControl* GetControlParent(const QWidget* C);
    static bool IsControlChild(const QWidget* C);
    // B is A or one of A's ancestors.
    static bool IsControlAncestorOf(const QWidget* A, const QWidget* B);
    // The focus widget is W or lies inside W.
    static bool IsActiveControl(const QWidget* W, const QWidget* Focus);
    static bool IsActiveControl(const QWidget* W);
    static bool IsControlShowing(const QWidget* C);
    // The control's transparency level (0 to 3); a widget that is not one of
    // the library's is 3 when Qt paints what lies beneath it, else 0.
    static int GetTransparencyLevel(const QWidget* C);

    static TPoint GetClientToWindowOffset(const QWidget* C);
    static TPoint GetWindowToClientOffset(const QWidget* C);
    static TRect GetControlWindowClientRect(const QWidget* C);
    static TRect GetControlNonClientRect(const QWidget* C);
    // The client origin of From in the client coordinates of To (To may be
    // null: the screen).
    static TPoint TranslateWindowPoint(const QWidget* From, const QWidget* To, const TPoint& P);

    static int GetControlWindowRgn(const QWidget* W, QRegion& Out, bool WholeWindow, bool ClientCoords,
        bool ParentCoords, bool RectWhenNoRegion);
    static int GetControlRgn(const QWidget* W, QRegion& Out, const QRegion* Clip, bool WholeWindow, bool ClientCoords,
        bool RectWhenNoRegion);
    // Narrows the painter's clip to the control's window region; Rgn, when
    // given, receives that region.
    static int ClipControlWindowRgn(const QWidget* C, QPainter* DC, bool WholeWindow, bool ClientCoords, QRegion* Rgn);
};

} // namespace Vcl::Morvctrls
