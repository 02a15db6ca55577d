#include "platform/vcl/TIdleEvent.h"

#include <QTimerEvent>

TIdleEvent::TIdleEvent(std::function<void()> Handler, QObject* Parent) : QObject(Parent), FHandler(std::move(Handler))
{
}

void TIdleEvent::Request()
{
    if (FTimerId == 0)
        FTimerId = startTimer(0);
}

void TIdleEvent::timerEvent(QTimerEvent* Event)
{
    if (Event->timerId() != FTimerId)
        return;
    killTimer(FTimerId);
    // Cleared first: the handler may ask for the next run.
    FTimerId = 0;
    FHandler();
}
