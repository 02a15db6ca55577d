#pragma once
#include <Qt>

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// The modifier keys and mouse buttons held during a key or mouse event, and
// whether a press is the second of a double click.
class TShiftState {
public:
    TShiftState() = default;

    bool Contains(TShiftStateItem Item) const { return (bits_ & Bit(Item)) != 0; }
    TShiftState& operator<<(TShiftStateItem Item)
    {
        bits_ |= Bit(Item);
        return *this;
    }
    bool Empty() const { return bits_ == 0; }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;

    static TShiftState FromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);

private:
    static unsigned Bit(TShiftStateItem Item) { return 1u << static_cast<unsigned>(Item); }
    unsigned bits_ = 0;
};
