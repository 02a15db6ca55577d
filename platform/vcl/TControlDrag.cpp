/*
 * Runs a drag by filtering the whole application's events. BeginDrag creates the object, whose
 * constructor puts up the picture and the cursor and installs the filter; from then on eventFilter
 * turns mouse moves into Move, and a left release, right click or Esc into End. Move and End both
 * find the target with TargetAt and ask its OnDragOver. Current is shared by the static methods
 * and is set just while a drag runs.
 */
#include "platform/vcl/TControlDrag.h"

#include "platform/vcl/TDragControlObject.h"
#include "platform/vcl/TDragTarget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

TControlDrag* Current = nullptr;

} // namespace

void TControlDrag::BeginDrag(std::unique_ptr<TDragControlObject> Object, QPoint Global)
{
    // A refused object is destroyed here, since the caller has already given it up.
    if (Current || !Object || !Object->Control())
        return;
    Current = new TControlDrag(std::move(Object), Global);
}

bool TControlDrag::Dragging()
{
    return Current != nullptr;
}

QWidget* TControlDrag::ImageWindow()
{
    return Current ? Current->FImage.get() : nullptr;
}

TControlDrag::TControlDrag(std::unique_ptr<TDragControlObject> Object, QPoint Global)
    : QObject(qApp)
    , FObject(std::move(Object))
{
    const QImage image = FObject->GetDragImages();
    if (!image.isNull()) {
        // The picture lies under the pointer, so its window must let the mouse through and must
        // not take the focus.
        FImage = std::make_unique<QLabel>(nullptr,
            Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        FImage->setAttribute(Qt::WA_ShowWithoutActivating);
        FImage->setPixmap(QPixmap::fromImage(image));
        FImage->resize(image.size());
    }
    // Pushes one cursor on the application's stack; Move changes that entry and End pops it.
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    qApp->installEventFilter(this);
    Move(Global);
    // Shown after Move, so that it first appears at the pointer.
    if (FImage)
        FImage->show();
}

TControlDrag::~TControlDrag() = default;

QWidget* TControlDrag::TargetAt(QPoint Global, QPoint& Local) const
{
    QWidget* top = FObject->Control()->window();
    const QPoint inTop = top->mapFromGlobal(Global);
    // Just the source's own window is searched; elsewhere there is no target.
    if (!top->rect().contains(inTop))
        return nullptr;
    QWidget* widget = top->childAt(inTop);
    // Climbs from the deepest child to the first widget with a TDragTarget. The body runs for
    // widgets without one, so the window itself can still be the target, but the climb never
    // leaves it.
    for (widget = widget ? widget : top; widget && !TDragTarget::Of(widget); widget = widget->parentWidget())
        if (widget == top)
            return nullptr;
    if (widget)
        Local = widget->mapFromGlobal(Global);
    return widget;
}

void TControlDrag::Move(QPoint Global)
{
    // Centres the picture: 32 x 32 with the pointer at (100, 100) goes to (84, 84).
    if (FImage)
        FImage->move(Global - QPoint(FImage->width() / 2, FImage->height() / 2));
    QPoint local;
    QWidget* target = TargetAt(Global, local);
    const TDragTarget* part = TDragTarget::Of(target);
    const bool accepted = part && part->OnDragOver && part->OnDragOver(*FObject, local.x(), local.y());
    QApplication::changeOverrideCursor(FObject->GetDragCursor(accepted, local.x(), local.y()));
}

void TControlDrag::End(bool Drop, QPoint Global)
{
    // Gone before the drop is handed over, so the target meets no drag.
    Current = nullptr;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (FImage)
        FImage->hide();
    if (Drop) {
        QPoint local;
        QWidget* target = TargetAt(Global, local);
        const TDragTarget* part = TDragTarget::Of(target);
        // Asked again at the release point, so the drop does not rest on the answer to the last
        // move.
        if (part && part->OnDragOver && part->OnDragOver(*FObject, local.x(), local.y()) && part->OnDragDrop)
            part->OnDragDrop(*FObject, local.x(), local.y());
    }
    // End runs inside this object's own event filter, so deletion has to wait for the event loop.
    deleteLater();
}

bool TControlDrag::eventFilter(QObject* Watched, QEvent* Event)
{
    // The window first hands each event to the widget under the pointer, or
    // to the one a held button was pressed on, and a release ends that
    // implicit grab; taking an event from the window would leave the grab on
    // the drag's source, and the next press elsewhere would go there too.
    if (Current != this || !Watched->isWidgetType())
        return QObject::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::MouseMove:
        Move(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton)
            End(false, {});
        // Other buttons are swallowed too, so nothing else reacts to them during the drag.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() == Qt::LeftButton)
            End(true, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
            End(false, {});
        return true;
    default:
        return QObject::eventFilter(Watched, Event);
    }
}
