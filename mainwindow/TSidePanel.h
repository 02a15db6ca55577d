#pragma once
#include <functional>
#include <map>
#include <memory>

class TControl;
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
    // Shows or hides one of the panel's own children; while the panel is
    // collapsed, only once it shows again.
    void SetChildVisible(TControl* Child, bool Visible);

    std::function<void()> LayoutRequested;

private:
    void ToggleClick(class TObject* Sender);
    void SetPanelWidth(int Value);
    bool Wanted(const TControl* Child) const;

    TPanel* FPanel;
    TPanel* FToggle;
    std::unique_ptr<TSidePanelIndicators> FIndicators;
    bool FHidden = true;
    // The children the window hid: every other one shows with the panel.
    std::map<const TControl*, bool> FWanted;
};
