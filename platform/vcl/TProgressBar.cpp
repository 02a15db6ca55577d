/*
 * Keeps range, position and style in its own fields and writes them to the Qt bar through Show, so
 * values set during the marquee style appear once it ends. A limit moved past the other takes it
 * along: from 0 to 100, SetMin(150) makes both limits and the position 150.
 */
#include "platform/vcl/TProgressBar.h"

#include <QProgressBar>

#include <algorithm>

TProgressBar::TProgressBar(TComponent* AOwner) : TWrapperControl(AOwner, new QProgressBar)
{
    Bar()->setTextVisible(false);
    resize(150, 17);
    Show();
}

QProgressBar* TProgressBar::Bar() const
{
    return static_cast<QProgressBar*>(Inner());
}

void TProgressBar::SetMin(int Value)
{
    FMin = Value;
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
}

void TProgressBar::SetMax(int Value)
{
    FMax = Value;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int Value)
{
    FPosition = std::clamp(Value, FMin, FMax);
    Show();
}

void TProgressBar::SetStyle(TProgressBarStyle Value)
{
    FStyle = Value;
    Show();
}

void TProgressBar::Show()
{
    if (FStyle == pbstMarquee) {
        // Qt shows a busy indicator when both limits are 0.
        Bar()->setRange(0, 0);
        return;
    }
    Bar()->setRange(FMin, FMax);
    Bar()->setValue(FPosition);
}
