#include "platform/vcl/TFormKeyRoute.h"

#include "platform/vcl/TForm.h"

#include <QApplication>
#include <QEvent>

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
