#pragma once
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TMouseWheelEvent.h"
#include "platform/vcl/TScrollCode.h"
#include "platform/vcl/TWrapperControl.h"

class QScrollBar;

// A horizontal scroll bar: a position from Min to Max, moved by a small or a
// large step or by its thumb. OnScroll hears every step with its code and the
// position it leads to, which it may change, and scEndScroll once the button
// or the key is let go. Keys: Left and Up a small step down, Right and Down a
// small step up, Page Up and Page Down a large step down and up, Home and End
// the ends; OnKeyDown sees a key first and may change or clear it. The wheel
// goes to OnMouseWheel only. SetPosition fires nothing.
class TScrollBar : public TWrapperControl {
    Q_OBJECT
public:
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;

    QScrollBar* ScrollBar() const { return FBar; }
    int Min() const;
    int Max() const;
    void SetMin(int Value);
    void SetMax(int Value);
    int Position() const;
    void SetPosition(int Value);
    int SmallChange() const;
    void SetSmallChange(int Value);
    int LargeChange() const;
    void SetLargeChange(int Value);

    TScrollEvent OnScroll;
    TKeyEvent OnKeyDown;
    TMouseWheelEvent OnMouseWheel;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Action(int SliderAction);
    void Scroll(TScrollCode Code, int Position);
    // The step of a key, false for a key that moves nothing.
    bool KeyStep(std::uint16_t Key);

    QScrollBar* FBar;
};
