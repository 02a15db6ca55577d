/*
 * Copies a menu's actions into a bar at the form's top and watches both widgets through event
 * filters. Entries coming or going rebuild the bar, while a resize only refits it. Host and bar
 * are children of the form, which frees them.
 */
#include "platform/vcl/TMenuBarHost.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>

TMenuBarHost::TMenuBarHost(QWidget* Form, QMenu* Entries)
    : QObject(Form)
    , FForm(Form)
    , FEntries(Entries)
    , FMenuBar(new QMenuBar(Form))
{
    Form->installEventFilter(this);
    Entries->installEventFilter(this);
    // Picks up entries added before the filter was installed.
    Mirror();
}

bool TMenuBarHost::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == FEntries && (type == QEvent::ActionAdded || type == QEvent::ActionRemoved))
        Mirror();
    if (Watched == FForm && type == QEvent::Resize)
        FMenuBar->setGeometry(0, 0, FForm->width(), FMenuBar->sizeHint().height());
    return false;
}

void TMenuBarHost::Mirror()
{
    FMenuBar->clear();
    FMenuBar->addActions(FEntries->actions());
    const int height = FMenuBar->sizeHint().height();
    FForm->setContentsMargins(0, height, 0, 0);
    FMenuBar->setGeometry(0, 0, FForm->width(), height);
}
