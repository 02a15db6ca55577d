#pragma once
#include <functional>
#include <memory>
#include <vector>

class TButton;
class TComponent;
class TCustomPanel;
using TPanel = TCustomPanel;
class TForm;
class TGaugeWindows;
class TInjectionBlockLayout;
class TLiveScopes;
class TLiveValuePanels;
class TLiveValueTexts;
class TModulJezyka;
class TReadingsPanel;
class TScopeChannels;
class TScrollBox;
class TSterownik;
class TWinControl;

// The main window's views of the live values, held together: their shared
// names and texts, the side panel's indicator panels and its injection-time
// block, the readings panel, the gauge windows, the oscilloscope channels
// and both oscilloscopes.
class TLiveViews {
public:
    // Where the views live in the main window.
    struct THosts {
        TWinControl* ScopePage;
        TWinControl* CalibrationPanel;
        TScrollBox* ValueBox;
        TCustomPanel* InjectionBlock;
        TButton* ShowMore;
        TButton* ShowLess;
        TWinControl* PageArea;
        TPanel* InjectionHeader;
    };

    TLiveViews(TSterownik& Model, const TModulJezyka& Language, TForm* Owner, const THosts& Hosts);
    ~TLiveViews();

    TLiveValueTexts& Texts() const { return *FTexts; }
    TScopeChannels& Channels() const { return *FChannels; }
    TLiveScopes& Scopes() const { return *FScopes; }
    TLiveValuePanels& Panels() const { return *FPanels; }
    TInjectionBlockLayout& InjectionBlock() const { return *FInjectionBlock; }
    TGaugeWindows& Gauges() const { return *FGauges; }
    TReadingsPanel& Readings() const { return *FReadings; }

    // Names, formats and captions everywhere after a change of language,
    // units or settings.
    void RefreshNames(const TModulJezyka& Language);
    // The values of a live frame everywhere.
    void RefreshValues();
    // The link left "connected" (false) or is connected again (true): in
    // between every view shows that it has no value, as before the first
    // frame.
    void SetLinked(bool Linked);
    // After SetLinked(false): the windows beside these views that show
    // readings show none either; the next frame fills them again.
    std::function<void()> ValuesLost;
    // The OBD PIDs shown as live values (ids 256 + PID, in the PID grid's
    // order): the side panel's panels, the gauges menu's rows and the
    // oscilloscopes' channels follow them.
    void ShowPids(const std::vector<int>& Ids);
    // After ShowPids: the PIDs' channels exist, so the trace bars of their
    // panels may show.
    std::function<void()> PidsShown;
    const std::vector<int>& ShownPids() const { return FShownPids; }
    // No OBD is reached: the PIDs leave the side panel.
    void RemovePidPanels();

private:
    const TSterownik& FModel;
    std::unique_ptr<TLiveValueTexts> FTexts;
    std::unique_ptr<TScopeChannels> FChannels;
    std::unique_ptr<TLiveScopes> FScopes;
    std::unique_ptr<TLiveValuePanels> FPanels;
    std::unique_ptr<TInjectionBlockLayout> FInjectionBlock;
    std::unique_ptr<TGaugeWindows> FGauges;
    std::unique_ptr<TReadingsPanel> FReadings;
    std::vector<int> FShownPids;
};
