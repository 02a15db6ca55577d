#pragma once
#include <functional>

class TComponent;
class TControllerMaps;
class TObject;
class TPageControl;
class TSterownik;
class TWinControl;
class TWykres3D;
struct TWindowState;

// The map chart on the maps page: it moves to the active map tab and shows
// that tab's view, and its commands reach the controller, a deletion or a
// copy only after the user agreed.
class TMapChart {
public:
    // What the chart asks of the main window.
    struct THost {
        std::function<bool()> Connecting;
        std::function<bool()> RequireOnline;
        std::function<bool()> DeleteWithoutAsking;
        std::function<bool(int Key, unsigned Icon)> Confirm;
        // Command 8: the control algorithm the user chose.
        std::function<void(int Algorithm)> ChangeAlgorithm;
        std::function<void(TObject* Sender)> StartCalibration;
        std::function<void()> ShowAdaptation;
    };

    TMapChart(TComponent* Owner, TSterownik& Model, TPageControl* Tabs, THost Host);

    TWykres3D* Chart() const { return FChart; }
    // The chart's colours the user chose, kept with the window's state.
    void ApplyColours(const TWindowState& State);
    // The view of the active tab, on that tab.
    void TabChanged(TObject* Sender);
    void Command(TObject* Sender, int Code, int Argument1, int Argument2);

private:
    void DeleteMap(int Key, bool AlwaysAsk, bool (TControllerMaps::*Delete)());

    TSterownik& FModel;
    TPageControl* FTabs;
    THost FHost;
    TWykres3D* FChart;
};
