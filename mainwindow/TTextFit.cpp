#include "mainwindow/TTextFit.h"

#include "platform/vcl/TLayoutRequest.h"
#include "platform/vcl/TWrapperControl.h"

#include <QEvent>

void TTextFit::FitAll(QWidget* Window)
{
    // A hidden one waits: its controls, shown, ask for the pass that fits
    // them.
    for (TTextFit* fit : Window->findChildren<TTextFit*>())
        if (fit->FHost->isVisible()) {
            fit->Fit();
            fit->FFittedWidth = fit->FHost->width();
        }
}

TTextFit::TTextFit(TWinControl* Host) : QObject(Host), FHost(Host)
{
}

void TTextFit::Watch(TWrapperControl* Control)
{
    Control->Inner()->installEventFilter(this);
    Control->installEventFilter(this);
}

void TTextFit::WatchWidth()
{
    FWidthWatched = true;
    FHost->installEventFilter(this);
}

bool TTextFit::eventFilter(QObject* Watched, QEvent* Event)
{
    // A new font comes to the inner widget; a new text makes it ask its
    // shown parent for a new layout, and a text changed while hidden shows
    // with the control.
    const QEvent::Type type = Event->type();
    const bool changed = Watched == FHost && FWidthWatched
        ? type == QEvent::Resize && FHost->isVisible() && FHost->width() != FFittedWidth
        : qobject_cast<TWrapperControl*>(Watched) ? type == QEvent::LayoutRequest || type == QEvent::Show
                                                  : type == QEvent::FontChange;
    if (changed)
        TLayoutRequest::Send(FHost);
    return QObject::eventFilter(Watched, Event);
}
