#include "mainwindow/TIdleLayout.h"

#include "platform/vcl/TApplication.h"

#include <algorithm>
#include <utility>

TIdleLayout::TIdleLayout(std::function<void()> Layout) : FLayout(std::move(Layout))
{
    Application->OnIdle = TIdleEvent(this, &TIdleLayout::Idle);
}

TIdleLayout::~TIdleLayout()
{
    if (Application->OnIdle == TIdleEvent(this, &TIdleLayout::Idle))
        Application->OnIdle = nullptr;
}

void TIdleLayout::Idle(TObject*, bool&)
{
    RunIfPending();
}

void TIdleLayout::Request()
{
    FPending = true;
    Application->RequestIdle();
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
