#include "mainwindow/TIdleLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

TIdleLayout::TIdleLayout(QWidget* Window, std::function<void()> Layout)
    : QObject(Window)
    , FLayout(std::move(Layout))
    , FIdle([this] { RunIfPending(); })
{
}

void TIdleLayout::Request()
{
    // What the layout moves itself needs no layout after it.
    if (FRunning)
        return;
    FPending = true;
    FIdle.Request();
}

void TIdleLayout::RequestFor(const QWidget* Control)
{
    if (auto* layout = Control->window()->findChild<TIdleLayout*>(QString(), Qt::FindDirectChildrenOnly))
        layout->Request();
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

int TIdleLayout::BaseFontHeight(int Width, int Height)
{
    return std::max(10, std::min(Width, Height) / 36);
}
