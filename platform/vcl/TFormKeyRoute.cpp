#include "platform/vcl/TFormKeyRoute.h"

#include "platform/vcl/TForm.h"

#include <QApplication>
#include <QKeyEvent>

TFormKeyRoute::TStep TFormKeyRoute::LastStep;

void TFormKeyRoute::Watch()
{
    if (!qApp || qApp->findChild<TFormKeyRoute*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TFormKeyRoute(qApp));
}

bool TFormKeyRoute::eventFilter(QObject* Watched, QEvent* Event)
{
    if ((Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) || !Watched->isWidgetType())
        return false;
    TForm* form = qobject_cast<TForm*>(static_cast<QWidget*>(Watched)->window());
    return form && form->eventFilter(Watched, Event);
}

bool TFormKeyRoute::FirstStep(QWidget* Receiver, const QKeyEvent* Key)
{
    // A new event may take the address of one gone before, so the time and
    // the way up, strictly to a parent, tell the steps of one event from a
    // new one.
    const bool passedUp = Key == LastStep.Key && Key->type() == LastStep.Type && Key->timestamp() == LastStep.Time
        && LastStep.Receiver && Receiver != LastStep.Receiver && Receiver->isAncestorOf(LastStep.Receiver);
    LastStep = { Key, Key->type(), Key->timestamp(), Receiver };
    return !passedUp;
}
