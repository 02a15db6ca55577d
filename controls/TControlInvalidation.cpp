/*
 * Turns a change in one widget into QWidget::update calls where it shows. InvalidateControl takes
 * the control's region, InvalidateControlsAbove cuts out what lies above it at each ancestor
 * level, and InvalidateControlRgn then deals with the control's children and the control itself.
 * The region is passed by reference and shrinks on the way, so the ancestors have to come before
 * the control.
 */
#include "controls/TControlInvalidation.h"

#include "controls/TControlRegions.h"

#include <QWidget>

namespace Vcl::Morvctrls {

namespace {

bool Created(const QWidget* W)
{
    return W->testAttribute(Qt::WA_WState_Created);
}

// The client origin of Child in Parent's client coordinates.
QPoint ClientOriginIn(const QWidget* Child, const QWidget* Parent)
{
    // pos() counts from the parent's window corner, so both frames matter: a child at 10 with a
    // frame of 2, in a parent with a frame of 1, gives 11.
    return Child->pos() + Child->contentsRect().topLeft() - Parent->contentsRect().topLeft();
}

} // namespace

void TControlInvalidation::InvalidateControl(QWidget* C, const QRegion* Rgn, bool WholeWindow)
{
    if (!C || !Created(C))
        return;
    QRegion region;
    TControlRegions::GetControlRgn(C, region, Rgn, WholeWindow, true, true);
    if (InvalidateControlsAbove(C, region))
        InvalidateControlRgn(C, region, nullptr);
}

bool TControlInvalidation::InvalidateControlsAbove(QWidget* C, QRegion& Rgn)
{
    QWidget* parent = TControlRegions::GetControlParentWindow(C);
    if (!Created(C) || !parent)
        return true;
    const QPoint offset = ClientOriginIn(C, parent);
    QRegion moved = Rgn.translated(offset);
    if (moved.isEmpty())
        return false;
    // The recursion goes first, so siblings of outer ancestors cut the area before nearer ones see
    // it. Passing C as the limit keeps the parent itself from being updated.
    const bool visible = InvalidateControlsAbove(parent, moved) && InvalidateControlRgn(parent, moved, C);
    // Qt repaints every widget that the updated area touches, the ones above
    // too: what they cover stays out of the area.
    Rgn = moved.translated(-offset);
    return visible;
}

bool TControlInvalidation::InvalidateControlRgn(QWidget* C, QRegion& Rgn, const QWidget* Below)
{
    if (!Created(C) || !C->isVisible())
        return true;
    const bool full = Below == nullptr;
    const QList<QWidget*> children = C->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Qt lists children back to front, so the reverse walk meets the topmost first and lower ones
    // get only what is left.
    for (auto it = children.rbegin(); it != children.rend() && !Rgn.isEmpty(); ++it) {
        QWidget* child = *it;
        if (child == Below)
            break;
        if (child->isWindow() || !child->isVisible())
            continue;
        const QPoint offset = ClientOriginIn(child, C);
        QRegion inChild = Rgn.translated(-offset);
        QRegion covered;
        if (TControlRegions::GetControlRgn(child, covered, &inChild, true, true, true) <= 1)
            continue;
        Rgn -= covered.translated(offset);
        const int level = TControlRegions::GetTransparencyLevel(child);
        // Levels 1 and 2 are repainted only when C itself is invalidated, level 3 also when the
        // change lies inside Below.
        if (level == 3 || (full && level >= 1))
            InvalidateControlRgn(child, covered, nullptr);
    }
    if (!Rgn.isEmpty() && full)
        C->update(Rgn.translated(C->contentsRect().topLeft()));
    return !Rgn.isEmpty();
}

} // namespace Vcl::Morvctrls
