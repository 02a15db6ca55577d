/*
 * Places a container's aligned children by cutting strips off its contents rectangle, one
 * alignment after another, each child taking its share of what is left. An engine object repeats
 * this as an event filter on the container and on its children. A child is watched from its
 * ChildAdded event on, so the engine should be installed before the children arrive. The static
 * AlignChildren does the layout and needs no engine.
 */
#include "platform/vcl/TAlignEngine.h"

#include "platform/vcl/TWinControl.h"

#include <QChildEvent>
#include <QEvent>

#include <array>

TAlignEngine::TAlignEngine(TWinControl* Container, QMargins Inset)
    : QObject(Container)
    , FContainer(Container)
    , FInset(Inset)
{
    // The container is also the engine's parent, so it deletes the engine along with itself.
    Container->installEventFilter(this);
}

void TAlignEngine::Align() const
{
    // While the container is being destroyed it is no control any more, and
    // its children leaving it need no places.
    if (auto* container = dynamic_cast<TWinControl*>(static_cast<QObject*>(FContainer)))
        AlignChildren(container, FInset);
}

bool TAlignEngine::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == static_cast<QObject*>(FContainer)) {
        if (type == QEvent::ChildAdded)
            static_cast<QChildEvent*>(Event)->child()->installEventFilter(this);
        if (type == QEvent::Resize || type == QEvent::ChildAdded)
            Align();
    } else if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
        // These events tell of a child shown or hidden relative to its parent, even while the
        // container itself is hidden.
        Align();
    }
    // The filter only observes; returning true would keep the event from its receiver.
    return false;
}

void TAlignEngine::AlignChildren(TWinControl* Parent, QMargins Inset)
{
    QRect area = Parent->contentsRect().marginsRemoved(Inset);
    static constexpr std::array order{ alTop, alBottom, alLeft, alRight, alClient };
    for (const TAlign align : order) {
        for (int i = 0; i < Parent->ControlCount(); ++i) {
            TControl* child = Parent->Controls(i);
            // alNone and alCustom are not in the order list, so such children keep their bounds.
            if (child->Align() != align || !child->Visible() || child->isWindow())
                continue;
            // The explicit size is read because the current one may come from an earlier
            // alignment.
            const int height = child->ExplicitHeight();
            const int width = child->ExplicitWidth();
            switch (align) {
            case alTop:
                child->SetAlignedBounds(area.left(), area.top(), area.width(), height);
                area.setTop(area.top() + height);
                break;
            case alBottom:
                // QRect's bottom is its last row, hence the + 1: in an area from 0 to 99 a strip
                // 10 high starts at 90, and the area then ends at 89.
                child->SetAlignedBounds(area.left(), area.bottom() + 1 - height, area.width(), height);
                area.setBottom(area.bottom() - height);
                break;
            case alLeft:
                child->SetAlignedBounds(area.left(), area.top(), width, area.height());
                area.setLeft(area.left() + width);
                break;
            case alRight:
                child->SetAlignedBounds(area.right() + 1 - width, area.top(), width, area.height());
                area.setRight(area.right() - width);
                break;
            default:
                // The area is not reduced here, so several client children would get the same
                // rectangle.
                child->SetAlignedBounds(area.left(), area.top(), area.width(), area.height());
                break;
            }
        }
    }
}
