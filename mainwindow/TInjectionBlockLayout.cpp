/*
 * Sets the block's height so that it ends at the bottom of the last child the mode shows; the
 * children below that are cut off, not hidden. The buttons step the mode and report it through
 * ModeChanged, while a direct Layout call reports nothing.
 */
#include "mainwindow/TInjectionBlockLayout.h"

#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"

#include <algorithm>

TInjectionBlockLayout::TInjectionBlockLayout(TPanel* Block, TButton* ShowMore, TButton* ShowLess,
    std::function<int()> InjectorOutputs)
    : FBlock(Block)
    , FInjectorOutputs(std::move(InjectorOutputs))
{
    ShowMore->OnClick = TNotifyEvent(this, &TInjectionBlockLayout::ShowMoreClick);
    ShowLess->OnClick = TNotifyEvent(this, &TInjectionBlockLayout::ShowLessClick);
}

void TInjectionBlockLayout::Layout(int Mode)
{
    FMode = std::clamp(Mode, 0, LargestMode);
    const int shown = FMode == 0 ? FInjectorOutputs() : FMode == 1 ? 1 : 0;
    // Child 0 is the header, so four outputs in mode 0 end at child 4. An empty block gives -1 and
    // keeps its height.
    const int last = std::min(shown, FBlock->ControlCount() - 1);
    if (last < 0)
        return;
    const TControl* child = FBlock->Controls(last);
    FBlock->SetBounds(FBlock->Left(), FBlock->Top(), FBlock->Width(), child->Top() + child->Height());
}

void TInjectionBlockLayout::ShowMoreClick(TObject*)
{
    if (FMode <= 0)
        return;
    Layout(FMode - 1);
    if (ModeChanged)
        ModeChanged(FMode);
}

void TInjectionBlockLayout::ShowLessClick(TObject*)
{
    if (FMode >= LargestMode)
        return;
    Layout(FMode + 1);
    if (ModeChanged)
        ModeChanged(FMode);
}
