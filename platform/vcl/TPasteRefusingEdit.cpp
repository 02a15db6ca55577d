/*
 * Filters the events of the inner line edit, because keys, mouse buttons and drops reach that
 * widget and not the control around it. What the filter answers with true never gets to the line
 * edit; all other events take the base class's way.
 */
#include "platform/vcl/TPasteRefusingEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TPasteRefusingEdit::TPasteRefusingEdit(TComponent* AOwner) : TEdit(AOwner)
{
    LineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    LineEdit()->setAcceptDrops(false);
    LineEdit()->installEventFilter(this);
}

bool TPasteRefusingEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != LineEdit())
        return TEdit::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::KeyPress:
    // Accepting the override makes Qt send the keys on as a key press, swallowed here too, instead
    // of firing a shortcut.
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste)) {
            Event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The selection paste of X11 comes with the middle button's release.
        return static_cast<QMouseEvent*>(Event)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        Event->ignore();
        return true;
    default:
        break;
    }
    return TEdit::eventFilter(Watched, Event);
}
