/*
 * Scrolls child controls by laying them out shifted up, and shows a bar while they reach below the
 * box. AlignControls does the shifted layout and then calls UpdateRange, which measures the
 * children and sets the bar to match. FUpdating keeps the bar's own signals from starting another
 * scroll meanwhile.
 */
#include "platform/vcl/TScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels one notch of the wheel scrolls.
constexpr int WheelStep = 24;

} // namespace

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner), FBar(new QScrollBar(Qt::Vertical, this))
{
    FBar->hide();
    connect(FBar, &QScrollBar::valueChanged, this, [this](int Value) {
        if (!FUpdating)
            SetVertPosition(Value);
    });
}

void TScrollBox::SetAutoScroll(bool Value)
{
    FAutoScroll = Value;
    if (Value)
        Realign();
}

void TScrollBox::SetVertPosition(int Value)
{
    // A range of 300 in a box 100 high allows 0 to 200, so 250 becomes 200.
    const int position = std::clamp(Value, 0, MaxPosition());
    if (position == FPosition)
        return;
    FPosition = position;
    Realign();
}

int TScrollBox::MaxPosition() const
{
    return std::max(0, FRange - height());
}

void TScrollBox::AdjustClientRect(TRect& Rect) const
{
    if (FBar->isVisibleTo(this))
        Rect.Right -= FBar->sizeHint().width();
}

void TScrollBox::AlignControls(TControl* AControl, TRect& Rect)
{
    // The children are laid out as if the box were as high as they reach,
    // then shifted up by the position.
    Rect.Top -= FPosition;
    Rect.Bottom = std::max(Rect.Bottom, Rect.Top + FRange);
    TWinControl::AlignControls(AControl, Rect);
    UpdateRange();
}

void TScrollBox::UpdateRange()
{
    if (!FAutoScroll || FUpdating)
        return;
    int bottom = 0;
    // Top already includes the shift, so the position is added back: top -40, height 100 and
    // position 50 give a bottom of 110.
    for (int i = 0; i < ControlCount(); ++i)
        if (const TControl* control = Controls(i); control->isVisibleTo(this))
            bottom = std::max(bottom, control->Top() + control->Height() + FPosition);
    FRange = bottom;
    FUpdating = true;
    const bool wanted = FRange > height();
    const bool changed = wanted != FBar->isVisibleTo(this);
    FBar->setVisible(wanted);
    FBar->setRange(0, MaxPosition());
    FBar->setPageStep(height());
    FBar->setValue(FPosition);
    PlaceBar();
    FUpdating = false;
    // This must follow the clearing of FUpdating, or the layout started here could not measure
    // again. A bar that came or went changes the client width, hence the Realign.
    if (FPosition > MaxPosition())
        SetVertPosition(MaxPosition());
    else if (changed)
        Realign();
}

void TScrollBox::PlaceBar()
{
    const int width = FBar->sizeHint().width();
    FBar->setGeometry(this->width() - width, 0, width, height());
    FBar->raise();
}

void TScrollBox::wheelEvent(QWheelEvent* Event)
{
    if (MaxPosition() == 0) {
        TWinControl::wheelEvent(Event);
        return;
    }
    // A notch of 120 moves 24 pixels; the integer division drops smaller turns, so 60 moves
    // nothing.
    SetVertPosition(FPosition - Event->angleDelta().y() / 120 * WheelStep);
    Event->accept();
}

void TScrollBox::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    PlaceBar();
    UpdateRange();
}
