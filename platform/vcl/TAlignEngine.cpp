#include "platform/vcl/TAlignEngine.h"

#include "platform/vcl/TWinControl.h"

#include <QChildEvent>
#include <QEvent>

#include <array>

TAlignEngine::TAlignEngine(TWinControl* Container) : QObject(Container), FContainer(Container)
{
    Container->installEventFilter(this);
}

bool TAlignEngine::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == FContainer) {
        if (type == QEvent::ChildAdded)
            static_cast<QChildEvent*>(Event)->child()->installEventFilter(this);
        if (type == QEvent::Resize || type == QEvent::ChildAdded || type == QEvent::ChildRemoved)
            AlignChildren(FContainer);
    } else if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
        AlignChildren(FContainer);
    }
    return false;
}

void TAlignEngine::AlignChildren(TWinControl* Parent)
{
    QRect area = Parent->contentsRect();
    static constexpr std::array order{ alTop, alBottom, alLeft, alRight, alClient };
    for (const TAlign align : order) {
        for (int i = 0; i < Parent->ControlCount(); ++i) {
            TControl* child = Parent->Controls(i);
            if (child->Align() != align || !child->Visible() || child->isWindow())
                continue;
            const int height = child->ExplicitHeight();
            const int width = child->ExplicitWidth();
            switch (align) {
            case alTop:
                child->SetAlignedBounds(area.left(), area.top(), area.width(), height);
                area.setTop(area.top() + height);
                break;
            case alBottom:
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
                child->SetAlignedBounds(area.left(), area.top(), area.width(), area.height());
                break;
            }
        }
    }
}
