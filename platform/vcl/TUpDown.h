#pragma once
#include "platform/vcl/TMouseEvent.h"
#include "platform/vcl/TUpDownDirection.h"
#include "platform/vcl/TWinControl.h"

#include <QTimer>

// The arrow asked for, the position it would lead to; a handler that clears
// AllowChange keeps the position.
using TUDChangingEventEx = TClosure<void(TObject* Sender, bool& AllowChange, int NewValue, TUpDownDirection Direction)>;

// Two arrow buttons, up over down. A left press on one asks OnChangingEx for
// a step and repeats the request while the button stays pressed under the
// pointer, first after 400 ms, then every 100 ms.
class TUpDown : public TWinControl {
    Q_OBJECT
public:
    explicit TUpDown(TComponent* AOwner);
    ~TUpDown() override;

    int Min() const { return FMin; }
    void SetMin(int Value) { FMin = Value; }
    int Max() const { return FMax; }
    void SetMax(int Value) { FMax = Value; }
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // The arrow the left button holds down, updNone when none.
    TUpDownDirection Pressed() const { return FPressed; }

    TUDChangingEventEx OnChangingEx;

    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    TUpDownDirection DirectionAt(const QPoint& Point) const;
    QRect ButtonRect(TUpDownDirection Direction) const;
    void RequestStep();
    void Repeat();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FIncrement = 1;
    TUpDownDirection FPressed = updNone;
    bool FUnderPointer = false;
    QTimer FRepeat;
};
