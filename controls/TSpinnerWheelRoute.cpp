/*
 * Filters the whole application's events from construction to destruction, so qApp must exist at
 * both ends and the spinner must outlive the route.
 */
#include "controls/TSpinnerWheelRoute.h"

#include "controls/TSpinner.h"

#include <QApplication>
#include <QWheelEvent>

namespace Vcl::Morvctrls {

TSpinnerWheelRoute::TSpinnerWheelRoute(TSpinner* Spinner) : FSpinner(Spinner)
{
    qApp->installEventFilter(this);
}

TSpinnerWheelRoute::~TSpinnerWheelRoute()
{
    qApp->removeEventFilter(this);
}

bool TSpinnerWheelRoute::eventFilter(QObject* Watched, QEvent* Event)
{
    // Qt also shows an application filter the window object's copy of a wheel event; taking
    // widgets only avoids counting it twice.
    if (Event->type() != QEvent::Wheel || !Watched->isWidgetType())
        return false;
    // Over the spinner itself the wheel arrives by its own way.
    auto* under = static_cast<QWidget*>(Watched);
    if (under == FSpinner || FSpinner->isAncestorOf(under) || under->window() != FSpinner->window()
        || !FSpinner->Focused())
        return false;
    return FSpinner->WheelEvent(static_cast<QWheelEvent*>(Event));
}

} // namespace Vcl::Morvctrls
