#include "platform/vcl/TUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {
TMouseButton ButtonOf(Qt::MouseButton Button)
{
    return Button == Qt::RightButton ? mbRight : Button == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(17, 21);
    FRepeat.setSingleShot(false);
    connect(&FRepeat, &QTimer::timeout, this, [this] { Repeat(); });
}

TUpDown::~TUpDown() = default;

void TUpDown::SetPosition(int Value)
{
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
}

QRect TUpDown::ButtonRect(TUpDownDirection Direction) const
{
    const int half = height() / 2;
    return Direction == updUp ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

TUpDownDirection TUpDown::DirectionAt(const QPoint& Point) const
{
    if (!rect().contains(Point))
        return updNone;
    return Point.y() < height() / 2 ? updUp : updDown;
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (TUpDownDirection direction : { updUp, updDown }) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = ButtonRect(direction);
        button.state |= FPressed == direction && FUnderPointer ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(direction == updUp ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
            &painter, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    const TShiftState shift = TShiftState::FromQt(Event->modifiers(), Event->buttons());
    if (Event->button() == Qt::LeftButton && FPressed == updNone) {
        FPressed = DirectionAt(at);
        FUnderPointer = true;
        update();
    }
    MouseDown(ButtonOf(Event->button()), shift, at.x(), at.y());
    if (Event->button() == Qt::LeftButton && FPressed != updNone) {
        RequestStep();
        FRepeat.start(FirstRepeatMs);
    }
}

void TUpDown::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) {
        FRepeat.stop();
        FPressed = updNone;
        update();
    }
    MouseUp(ButtonOf(Event->button()), TShiftState::FromQt(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TUpDown::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    const bool under = FPressed != updNone && DirectionAt(at) == FPressed;
    if (under != FUnderPointer) {
        FUnderPointer = under;
        update();
    }
    if (OnMouseMove)
        OnMouseMove(this, TShiftState::FromQt(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TUpDown::RequestStep()
{
    const int step = FPressed == updUp ? FIncrement : -FIncrement;
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(this, allow, FPosition + step, FPressed);
    if (allow)
        SetPosition(FPosition + step);
}

void TUpDown::Repeat()
{
    FRepeat.setInterval(RepeatMs);
    if (FPressed != updNone && FUnderPointer)
        RequestStep();
}
