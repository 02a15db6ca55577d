#include "platform/vcl/THotKeyEdit.h"

#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

THotKeyEdit::THotKeyEdit(TComponent* AOwner) : TEdit(AOwner)
{
    SetReadOnly(true);
    LineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
    LineEdit()->installEventFilter(this);
}

namespace {

// The modifiers held once the key went down or up: a modifier key's own
// event may report the state from before it.
Qt::KeyboardModifiers HeldAfter(const QKeyEvent& Key, bool Down)
{
    const Qt::KeyboardModifier own = Key.key() == Qt::Key_Shift ? Qt::ShiftModifier
        : Key.key() == Qt::Key_Control                          ? Qt::ControlModifier
        : Key.key() == Qt::Key_Alt                              ? Qt::AltModifier
                                                                : Qt::NoModifier;
    Qt::KeyboardModifiers held = Key.modifiers();
    if (own != Qt::NoModifier)
        held = Down ? held | own : held & ~own;
    return held;
}

} // namespace

bool THotKeyEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != LineEdit())
        return TEdit::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::ShortcutOverride:
        // The key is the edit's, not a shortcut's.
        Event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const bool down = Event->type() == QEvent::KeyPress;
        if (OnHotKeyKey)
            OnHotKeyKey(*this, VirtualKeys::FromKeyEvent(*key), TShiftState::FromQt(HeldAfter(*key, down)), down);
        // Tab and Backtab go on to move the focus.
        return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
    }
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
        if (OnPress)
            OnPress(*this);
        break;
    case QEvent::FocusOut:
        if (OnLeave)
            OnLeave(*this);
        break;
    default:
        break;
    }
    return TEdit::eventFilter(Watched, Event);
}
