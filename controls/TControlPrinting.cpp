/*
 * Prints a control, and on demand the tree below it, through a painter. PrintControlTo clips to
 * the control, then runs frame, background, client and children in that order; PrintChildren calls
 * it again for a child or sends the child WM_PRINT. The flags carry the progress: the frame and
 * erase bits are cleared once done, so that the client step does not repeat them. PrintControlTo
 * saves the painter on entry, so the shifts and clips of its steps end with it.
 * DrawControlParentBackground uses the same path to show the parent behind a see-through control,
 * while the erase and fill helpers lay only a background.
 */
#include "controls/TControlPrinting.h"

#include "controls/TControlRegions.h"
#include "platform/vcl/Regions.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TWinControl.h"

#include <QPainter>

namespace Vcl::Morvctrls {

namespace {

// Puts a control's state back as it was when the print ends, however it ends.
class TPrintClientState {
public:
    explicit TPrintClientState(QWidget* W) : FControl(qobject_cast<TControl*>(W))
    {
        if (FControl) {
            // Keeping the whole state, not just clearing the flag at the end, lets prints nest: an
            // inner one finds csPrintClient set and leaves it set for the outer one.
            FSaved = FControl->ControlState();
            FControl->SetControlState(TControlState(FSaved) << csPrintClient);
        }
    }
    ~TPrintClientState()
    {
        if (FControl)
            FControl->SetControlState(FSaved);
    }
    TPrintClientState(const TPrintClientState&) = delete;
    TPrintClientState& operator=(const TPrintClientState&) = delete;

private:
    TControl* FControl;
    TControlState FSaved;
};

// Saves the painter's state and puts it back on every path.
class TSavedPainter {
public:
    explicit TSavedPainter(QPainter* P) : FPainter(P) { FPainter->save(); }
    ~TSavedPainter() { FPainter->restore(); }
    // A copy would restore twice for one save.
    TSavedPainter(const TSavedPainter&) = delete;
    TSavedPainter& operator=(const TSavedPainter&) = delete;

private:
    QPainter* FPainter;
};

QPoint ClientOffset(const QWidget* W)
{
    return W->contentsRect().topLeft();
}

} // namespace

bool TControlPrinting::PrintControlTo(QWidget* Control, QPainter* DC, int X, int Y, unsigned Flags,
    const QWidget* StopAt, bool SaveContexts, QRegion* Rgn)
{
    if (!Control || !DC)
        return false;
    TPrintClientState state(Control);
    // A hidden control counts as printed. Rgn stays as it was passed in, so PrintChildren, which
    // passes an empty one, takes nothing from the clip.
    if ((Flags & PRF_CHECKVISIBLE) && !TControlRegions::IsControlShowing(Control))
        return true;
    TSavedPainter saved(DC);
    DC->translate(-X, -Y);
    // Without PRF_NONCLIENT the painter's origin is the client corner, so the region is asked for
    // in client coordinates.
    if (TControlRegions::ClipControlWindowRgn(Control, DC, true, !(Flags & PRF_NONCLIENT), Rgn) == Regions::NULLREGION)
        return true;
    const bool result = PrintOwn(Control, DC, Flags & ~(PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED));
    if (!result || !(Flags & PRF_CLIENT))
        return result;
    if (Flags & PRF_NONCLIENT) {
        DC->translate(ClientOffset(Control));
        // The painter now stands at the client corner. PrintClientTo shifts by the same offset
        // when it sees this bit, so leaving it set would shift twice.
        Flags &= ~PRF_NONCLIENT;
    }
    // When nothing was erased the bit stays, and the client paint gets the request instead.
    if ((Flags & PRF_ERASEBKGND) && PerformEraseBackground(Control, DC))
        Flags &= ~PRF_ERASEBKGND;
    PrintClient(Control, DC, Flags);
    // Children are asked for their own frame and background whatever is left of those bits here.
    // PrintChildren covers the graphic children too, so only one branch may run.
    if (Flags & (PRF_CHILDREN | PRF_OWNED))
        PrintChildren(Control, DC, Flags | PRF_NONCLIENT | PRF_ERASEBKGND, StopAt, SaveContexts);
    else
        PrintGraphicChildren(Control, DC, Flags);
    return result;
}

bool TControlPrinting::PrintOwn(QWidget* Control, QPainter* DC, unsigned Flags)
{
    // The frame is all that a window prints of itself.
    if (auto* control = qobject_cast<TWinControl*>(Control); control && (Flags & PRF_NONCLIENT)) {
        TSavedPainter saved(DC);
        control->Perform(WM_NCPAINT, reinterpret_cast<uintptr_t>(DC), 0);
    }
    return true;
}

void TControlPrinting::PrintClient(QWidget* Control, QPainter* DC, unsigned Flags)
{
    if (auto* control = qobject_cast<TControl*>(Control)) {
        control->Perform(WM_PRINTCLIENT, reinterpret_cast<uintptr_t>(DC), Flags);
        return;
    }
    const QPoint client = ClientOffset(Control);
    // DrawChildren is left out because children are printed separately. The background is drawn
    // only if the erase step has not done it.
    const QWidget::RenderFlags render
        = (Flags & PRF_ERASEBKGND) ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags();
    Control->render(DC, -client, QRegion(Control->contentsRect()), render);
}

void TControlPrinting::PrintChildren(QWidget* Control, QPainter* DC, unsigned Flags, const QWidget* StopAt,
    bool SaveContexts)
{
    const QList<QWidget*> children = Control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QPoint client = ClientOffset(Control);
    // With a StopAt, the walk from the front skips it and everything above it: of three children
    // with the middle one as StopAt, only the backmost prints. A StopAt that is not a direct child
    // leaves them all out.
    bool belowStop = StopAt == nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* child = *it;
        if (!belowStop) {
            belowStop = child == StopAt;
            continue;
        }
        if (child->isWindow() || ((Flags & PRF_CHECKVISIBLE) && !child->isVisible()))
            continue;
        const QPoint origin = child->pos() - client;
        if (!Regions::ClipRegion(*DC).intersects(QRect(origin, child->size())))
            continue;
        QRegion region;
        if (SaveContexts) {
            TSavedPainter saved(DC);
            DC->translate(origin);
            // The region is fetched here because WM_PRINT is not given a place to return it; in
            // the other branch PrintControlTo fills it in.
            if (TControlRegions::ClipControlWindowRgn(child, DC, true, false, &region) > Regions::NULLREGION) {
                if (auto* control = qobject_cast<TControl*>(child))
                    control->Perform(WM_PRINT, reinterpret_cast<uintptr_t>(DC), Flags);
                else
                    PrintControlTo(child, DC, 0, 0, Flags, nullptr, true, nullptr);
            }
        } else {
            TSavedPainter saved(DC);
            DC->translate(origin);
            PrintControlTo(child, DC, 0, 0, Flags, nullptr, false, &region);
        }
        // This has to follow the guard's restore, which would otherwise undo the cut. The region
        // counts from the child's window corner, hence the shift by origin.
        Regions::SelectClipRgn(*DC, region.translated(origin), Regions::RGN_DIFF);
    }
}

bool TControlPrinting::IsGraphicControl(const QWidget* W)
{
    return qobject_cast<const TLabel*>(W) || qobject_cast<const TImage*>(W) || qobject_cast<const TPaintBox*>(W);
}

void TControlPrinting::PrintGraphicChildren(QWidget* Control, QPainter* DC, unsigned Flags)
{
    const QPoint client = ClientOffset(Control);
    // These are not cut from the clip, so they go back to front, later ones over earlier ones.
    for (QWidget* child : Control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (IsGraphicControl(child) && (!(Flags & PRF_CHECKVISIBLE) || child->isVisible()))
            child->render(DC, child->pos() - client, QRegion(), QWidget::RenderFlags());
}

void TControlPrinting::PrintClientTo(QWidget* C, QPainter* DC, unsigned Flags, const TPaintClientEvent& Paint)
{
    TSavedPainter saved(DC);
    if (Flags & PRF_NONCLIENT)
        DC->translate(ClientOffset(C));
    Paint(DC, (Flags & PRF_ERASEBKGND) != 0, nullptr);
}

// While Qt paints a see-through control, the parent's picture lies in the
// painter already: Qt painted the parent, and the siblings below, there
// first. Printing the parent again would print its own see-through parent,
// and so on up the chain, at a cost growing with the square of the depth.
bool TControlPrinting::ParentPaintedBeneath(const QWidget* C, const QPainter* DC, bool WithSiblings)
{
    // A painter on another device holds no picture made by Qt's repaint, and beneath an opaque
    // control or a window Qt does not paint the parent.
    if (DC->device() != C || C->testAttribute(Qt::WA_OpaquePaintEvent) || C->isWindow())
        return false;
    if (WithSiblings)
        return true;
    const QWidget* parent = C->parentWidget();
    // Siblings listed before C lie below it. One that overlaps C has painted over the parent, so
    // the parent alone has to be printed again; graphic ones belong to the parent's picture and do
    // not count.
    for (const QObject* child : parent->children()) {
        if (child == C)
            return true;
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && sibling->isVisible() && !sibling->isWindow() && !IsGraphicControl(sibling)
            && sibling->geometry().intersects(C->geometry()))
            return false;
    }
    return true;
}

bool TControlPrinting::DrawControlParentBackground(QWidget* C, QPainter* DC, bool WithSiblings)
{
    QWidget* parent = TControlRegions::GetControlParentWindow(C);
    if (!parent)
        return false;
    if (ParentPaintedBeneath(C, DC, WithSiblings))
        return true;
    // If C's client corner is at (30, 40) in the parent, PrintControlTo shifts by (-30, -40) and
    // the parent's point (30, 40) lands on C's (0, 0). C goes along as StopAt, or with siblings it
    // would be printed within its own paint.
    const TPoint p = TControlRegions::TranslateWindowPoint(C, parent, { 0, 0 });
    return PrintControlTo(parent, DC, p.X, p.Y,
        PRF_CHECKVISIBLE | PRF_CLIENT | PRF_ERASEBKGND | (WithSiblings ? PRF_CHILDREN : 0), C, false, nullptr);
}

bool TControlPrinting::EraseParentBackground(QWidget* C, QPainter* DC)
{
    QWidget* parent = TControlRegions::GetControlParentWindow(C);
    if (!parent)
        return false;
    const TPoint p = TControlRegions::TranslateWindowPoint(C, parent, { 0, 0 });
    TSavedPainter saved(DC);
    DC->translate(-p.X, -p.Y);
    // Only the parent's background is asked for, not its client paint or its children.
    return PerformEraseBackground(parent, DC);
}

bool TControlPrinting::PerformEraseBackground(QWidget* W, QPainter* DC)
{
    if (auto* control = qobject_cast<TControl*>(W)) {
        TMessage message{ WM_ERASEBKGND, reinterpret_cast<uintptr_t>(DC), reinterpret_cast<intptr_t>(DC), 1 };
        control->WindowProc(message);
        return message.Result != 0;
    }
    // A widget of Qt's own erases with its palette when it fills its
    // background at all.
    if (!W || !(W->autoFillBackground() || W->isWindow()))
        return false;
    DC->fillRect(Regions::ClipRegion(*DC).boundingRect(), W->palette().brush(W->backgroundRole()));
    return true;
}

bool TControlPrinting::FillBackground(TWinControl* C, QPainter* DC, const TRect* R)
{
    if (!C || !DC)
        return false;
    const TRect area = R ? *R : Regions::ToRect(Regions::ClipRegion(*DC).boundingRect());
    if (area.IsEmpty())
        return false;
    // The control's own brush, filled as a canvas fills: a whole canvas
    // (pen, brush, font) made for every paint would cost more than the fill.
    if (C->Brush()->Style() != bsClear)
        DC->fillRect(QRect(area.Left, area.Top, area.Width(), area.Height()), C->Brush()->ToQBrush());
    // A clear brush paints nothing and still counts as handled; false means a missing argument or
    // an empty area.
    return true;
}

bool TControlPrinting::EraseBackground(TWinControl* C, QPainter* DC, const TRect* R)
{
    // The control's own brush is the fallback when there is no parent or the parent erased
    // nothing.
    if (C && C->ParentBackground() && EraseParentBackground(C, DC))
        return true;
    return FillBackground(C, DC, R);
}

bool TControlPrinting::PaintTo(QWidget* C, QPainter* DC, int X, int Y)
{
    return PrintControlTo(C, DC, X, Y, PRF_CHECKVISIBLE | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, nullptr, false,
        nullptr);
}

bool TControlPrinting::PaintTo(QWidget* C, TCanvas* Canvas, int X, int Y)
{
    // The canvas stays locked while its painter is in use, and an exception travels on after the
    // unlock. Canvas must not be null; a null C just gives false.
    Canvas->Lock();
    try {
        const bool result = PaintTo(C, Canvas->Handle(), X, Y);
        Canvas->Unlock();
        return result;
    } catch (...) {
        Canvas->Unlock();
        throw;
    }
}

} // namespace Vcl::Morvctrls
