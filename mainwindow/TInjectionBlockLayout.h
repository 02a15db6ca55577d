#pragma once
#include <functional>

class TButton;
class TCustomPanel;
class TObject;
using TPanel = TCustomPanel;

// How much of the side panel's injection-time block shows: size mode 0 down
// to the last cylinder, 1 the header and the first cylinder, 2 the header
// only. Two buttons of the header step through the modes.
class TInjectionBlockLayout {
public:
    static constexpr int LargestMode = 2;

    // The block's first child is its header, then one panel a cylinder.
    TInjectionBlockLayout(TPanel* Block, TButton* ShowMore, TButton* ShowLess, std::function<int()> InjectorOutputs);

    int Mode() const { return FMode; }
    void Layout(int Mode);
    void Refresh() { Layout(FMode); }

    // After every change of the mode by a button.
    std::function<void(int Mode)> ModeChanged;

private:
    void ShowMoreClick(TObject* Sender);
    void ShowLessClick(TObject* Sender);

    TPanel* FBlock;
    std::function<int()> FInjectorOutputs;
    int FMode = 0;
};
