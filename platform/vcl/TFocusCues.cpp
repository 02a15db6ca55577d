#include "platform/vcl/TFocusCues.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Marks a window in which the keyboard has been used.
constexpr char KeyboardUsed[] = "pelmKeyboardUsed";

} // namespace

void TFocusCues::Watch()
{
    if (!qApp || qApp->findChild<TFocusCues*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TFocusCues(qApp));
}

bool TFocusCues::Hidden(const QWidget* Widget)
{
    return !Widget->window()->property(KeyboardUsed).toBool();
}

bool TFocusCues::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType())
        return false;
    QWidget* window = static_cast<QWidget*>(Watched)->window();
    if (window->property(KeyboardUsed).toBool())
        return false;
    window->setProperty(KeyboardUsed, true);
    // The control that has the focus shows its cue at once.
    if (QWidget* focused = QApplication::focusWidget())
        focused->update();
    return false;
}
