#pragma once
#include <functional>
#include <memory>

class TCustomPanel;
class TSidePanelIndicators;
using TPanel = TCustomPanel;

// The collapsible side panel: shown it takes 17/60 of the window's client
// width, collapsed only its show/hide button, which reads "<" while the
// panel is shown and ">" while it is collapsed.
class TSidePanel {
public:
    TSidePanel(TPanel* Panel, TPanel* Toggle);
    ~TSidePanel();

    bool Hidden() const { return FHidden; }
    int Width(int ClientWidth, bool Shown) const;
    // Collapses a shown panel, shows a collapsed one.
    void Toggle(int ClientWidth);
    // Keeps the shown panel's share of a window that changed its size and
    // fits its indicators to it; a collapsed panel keeps them as they are.
    void Fit(int ClientWidth);
    void SetIndicators(std::unique_ptr<TSidePanelIndicators> Indicators);

    std::function<void()> LayoutRequested;

private:
    void ToggleClick(class TObject* Sender);
    void SetPanelWidth(int Value);

    TPanel* FPanel;
    TPanel* FToggle;
    std::unique_ptr<TSidePanelIndicators> FIndicators;
    bool FHidden = true;
};
