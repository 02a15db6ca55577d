#include "mainwindow/TIdleLayout.h"

#include <algorithm>
#include <utility>

TIdleLayout::TIdleLayout(std::function<void()> Layout) : FLayout(std::move(Layout)), FIdle([this] { RunIfPending(); })
{
}

void TIdleLayout::Request()
{
    FPending = true;
    FIdle.Request();
}

void TIdleLayout::RunIfPending()
{
    if (!FPending)
        return;
    FPending = false;
    FLayout();
}

int TIdleLayout::BaseFontHeight(int Width, int Height)
{
    return std::max(10, std::min(Width, Height) / 36);
}
