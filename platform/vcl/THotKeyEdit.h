#pragma once
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TShiftState.h"

#include <cstdint>
#include <functional>

// A read-only edit that takes key combinations instead of text: every key
// that goes down or up in it reaches OnHotKeyKey with its key code, by the
// key's place on the keyboard, and the modifiers held, before any shortcut
// or menu key (Alt, F10) can take it; its context menu never opens. Tab
// still moves the focus on.
class THotKeyEdit : public TEdit {
    Q_OBJECT
public:
    explicit THotKeyEdit(TComponent* AOwner);

    std::function<void(THotKeyEdit& Edit, std::uint16_t Key, TShiftState Shift, bool Down)> OnHotKeyKey;
    // The mouse pressed on it.
    std::function<void(THotKeyEdit& Edit)> OnPress;
    // The focus left it.
    std::function<void(THotKeyEdit& Edit)> OnLeave;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
