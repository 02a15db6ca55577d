/*
 * Answers questions about a widget's place in the tree, its coordinates and its shape, and keeps
 * no state. GetControlWindowRgn builds the shape from the mask or the rectangle, GetControlRgn
 * cuts it with a clip, and ClipControlWindowRgn puts the uncut shape on a painter. Offsets between
 * window and client coordinates come from contentsRect().
 */
#include "controls/TControlRegions.h"

#include "controls/TMyCustomControl.h"
#include "controls/TMyGridPanel.h"
#include "platform/vcl/Regions.h"

#include <QApplication>
#include <QPainter>

namespace Vcl::Morvctrls {

// A window yields null even when it has an owner widget, so a climb through this method stops at
// the window.
QWidget* TControlRegions::GetControlParentWindow(const QWidget* C)
{
    return C && !C->isWindow() ? C->parentWidget() : nullptr;
}

TWinControl* TControlRegions::GetControlParent(const QWidget* C)
{
    return TWinControl::FindControl(GetControlParentWindow(C));
}

bool TControlRegions::IsControlChild(const QWidget* C)
{
    return C && !C->isWindow();
}

// The walk follows parentWidget() across windows, so the owner of a dialog counts as an ancestor
// of what the dialog holds.
bool TControlRegions::IsControlAncestorOf(const QWidget* A, const QWidget* B)
{
    for (const QWidget* w = A; w; w = w->parentWidget())
        if (w == B)
            return true;
    return false;
}

bool TControlRegions::IsActiveControl(const QWidget* W, const QWidget* Focus)
{
    return Focus && IsControlAncestorOf(Focus, W);
}

bool TControlRegions::IsActiveControl(const QWidget* W)
{
    return IsActiveControl(W, QApplication::focusWidget());
}

bool TControlRegions::IsControlShowing(const QWidget* C)
{
    return C && C->isVisible();
}

int TControlRegions::GetTransparencyLevel(const QWidget* C)
{
    if (auto* control = qobject_cast<const TMyCustomControl*>(C))
        return control->GetTransparencyLevel();
    if (auto* panel = qobject_cast<const TMyGridPanel*>(C))
        return panel->GetTransparencyLevel();
    const bool opaque = !C || C->isWindow() || C->autoFillBackground() || C->testAttribute(Qt::WA_OpaquePaintEvent);
    return opaque ? 0 : 3;
}

TPoint TControlRegions::GetClientToWindowOffset(const QWidget* C)
{
    const QPoint offset = C ? -C->contentsRect().topLeft() : QPoint();
    return { offset.x(), offset.y() };
}

TPoint TControlRegions::GetWindowToClientOffset(const QWidget* C)
{
    const QPoint offset = C ? C->contentsRect().topLeft() : QPoint();
    return { offset.x(), offset.y() };
}

TRect TControlRegions::GetControlWindowClientRect(const QWidget* C)
{
    return C ? Regions::ToRect(C->contentsRect()) : TRect{};
}

TRect TControlRegions::GetControlNonClientRect(const QWidget* C)
{
    if (!C)
        return {};
    // This is the whole window seen from the client corner: 100 by 50 with a frame of 2 gives (-2,
    // -2, 98, 48).
    const TPoint o = GetClientToWindowOffset(C);
    return { o.X, o.Y, o.X + C->width(), o.Y + C->height() };
}

TPoint TControlRegions::TranslateWindowPoint(const QWidget* From, const QWidget* To, const TPoint& P)
{
    // The way leads over the screen: (5, 5) with From's client corner at (100, 100) and To's at
    // (80, 90) gives (25, 15). With a null From, P is taken as a screen point.
    const auto clientOrigin = [](const QWidget* w) { return w->mapToGlobal(w->contentsRect().topLeft()); };
    QPoint at(P.X, P.Y);
    if (From)
        at += clientOrigin(From);
    if (To)
        at -= clientOrigin(To);
    return { at.x(), at.y() };
}

int TControlRegions::GetControlWindowRgn(const QWidget* W, QRegion& Out, bool WholeWindow, bool ClientCoords,
    bool ParentCoords, bool RectWhenNoRegion)
{
    if (!W)
        return Regions::ERROR;
    const QPoint windowTopLeft = ParentCoords ? W->pos() : QPoint();
    const QPoint client = W->contentsRect().topLeft();
    const QRegion mask = W->mask();
    // Qt returns an empty mask when none is set. Without RectWhenNoRegion that is reported as an
    // error and Out is left untouched, so the caller can choose its own rectangle.
    if (mask.isEmpty()) {
        if (!RectWhenNoRegion)
            return Regions::ERROR;
        Out = QRegion(WholeWindow ? W->rect() : W->contentsRect());
    } else {
        Out = WholeWindow ? mask : mask & W->contentsRect();
    }
    Out.translate(windowTopLeft - (ClientCoords ? client : QPoint()));
    return Regions::RegionType(Out);
}

int TControlRegions::GetControlRgn(const QWidget* W, QRegion& Out, const QRegion* Clip, bool WholeWindow,
    bool ClientCoords, bool RectWhenNoRegion)
{
    // Copied before Out is written, so both may be the same region. The clip has to be in the
    // coordinates that Out is asked for.
    const QRegion clip = Clip ? *Clip : QRegion();
    const int type = GetControlWindowRgn(W, Out, WholeWindow, ClientCoords, false, RectWhenNoRegion);
    if (type <= Regions::NULLREGION || !Clip)
        return type;
    Out &= clip;
    return Regions::RegionType(Out);
}

int TControlRegions::ClipControlWindowRgn(const QWidget* C, QPainter* DC, bool WholeWindow, bool ClientCoords,
    QRegion* Rgn)
{
    QRegion region;
    // Without Rgn an unmasked control comes back as an error and the rectangle below is used; with
    // Rgn the call itself supplies the rectangle, so that the caller receives it.
    if (GetControlRgn(C, region, nullptr, WholeWindow, ClientCoords, Rgn != nullptr) != Regions::ERROR) {
        if (Rgn)
            *Rgn = region;
        return Regions::SelectClipRgn(*DC, region, Regions::RGN_AND);
    }
    const TRect fallback = ClientCoords ? GetControlNonClientRect(C) : TRect{ 0, 0, C->width(), C->height() };
    return Regions::SelectClipRgn(*DC, Regions::FromRect(fallback), Regions::RGN_AND);
}

} // namespace Vcl::Morvctrls
