#include "mainwindow/TIdleLayout.h"

#include "platform/vcl/TLayoutRequest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

TIdleLayout::TIdleLayout(QWidget* Window, std::function<void()> Layout)
    : QObject(Window)
    , FLayout(std::move(Layout))
    , FIdle([this] { RunIfPending(); })
{
    Window->installEventFilter(this);
}

void TIdleLayout::Request()
{
    // What the layout moves itself needs no layout after it.
    if (FRunning)
        return;
    FPending = true;
    FIdle.Request();
}

bool TIdleLayout::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != TLayoutRequest::Kind())
        return QObject::eventFilter(Watched, Event);
    static_cast<TLayoutRequest*>(Event)->Take();
    Request();
    return true;
}

void TIdleLayout::RunIfPending()
{
    if (!FPending)
        return;
    FPending = false;
    FRunning = true;
    // The pass measures what is shown now: a tab just brought to the front
    // takes its place first. The layouts the pass's own changes ask for
    // settle within it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FLayout();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FRunning = false;
}

void TIdleLayout::SendHeldGeometry(QWidget* Control)
{
    if (Control->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent moved(Control->pos(), Control->pos());
        QCoreApplication::sendEvent(Control, &moved);
        Control->setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    if (Control->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resized(Control->size(), QSize());
        QCoreApplication::sendEvent(Control, &resized);
        Control->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    // What it holds may change as it aligns it.
    for (qsizetype i = 0; i < Control->children().size(); ++i)
        if (auto* control = qobject_cast<QWidget*>(Control->children().at(i)); control && !control->isWindow())
            SendHeldGeometry(control);
}

int TIdleLayout::BaseFontHeight(int Width, int Height)
{
    return std::max(10, std::min(Width, Height) / 36);
}
