#pragma once
#include "controller/TWriteName.h"

#include <QString>

#include <cstdint>
#include <functional>

class TCanvas;
class TComponent;
class TControllerMaps;
class TMenuItem;
class TObject;
class TPageControl;
class TSterownik;
class TTabSheet;
class TWinControl;
class TWykres3D;
struct TRect;
struct TWindowState;

// The map chart on the maps page: it moves to the active map tab and shows
// that tab's view, and its commands reach the controller, a deletion or a
// copy only after the user agreed. The corrections tab stands out while
// corrections hold data; the table's details come and go by F2.
class TMapChart {
public:
    // What the chart asks of the main window.
    struct THost {
        std::function<bool()> Connecting;
        std::function<bool()> RequireOnline;
        std::function<bool()> DeleteWithoutAsking;
        std::function<bool(int Key, unsigned Icon)> Confirm;
        // A warning the user acknowledges.
        std::function<void(int Key)> Warn;
        // Command 8: the control algorithm the user chose.
        std::function<void(int Algorithm)> ChangeAlgorithm;
        std::function<void(TObject* Sender)> StartCalibration;
        std::function<void()> ShowAdaptation;
        // A component caption in the current language, and the chart's name
        // of the multiplier curve.
        std::function<QString(std::uint32_t Caption)> Caption;
        std::function<QString()> MultiplierName;
    };

    // The table details' item goes into Menu.
    TMapChart(TComponent* Owner, TSterownik& Model, TPageControl* Tabs, TTabSheet* CorrectionsTab, TMenuItem* Menu,
        THost Host);

    TMenuItem* menuSzczegolyTabeli;

    TWykres3D* Chart() const { return FChart; }
    // The chart's colours the user chose, kept with the window's state.
    void ApplyColours(const TWindowState& State);
    // The view of the active tab, on that tab.
    void TabChanged(TObject* Sender);
    // Brings Tab to the front and the chart onto it in its view, as a click
    // on the tab would: turned from the program, the tabs tell no change.
    void ShowTab(TTabSheet* Tab);
    void Command(TObject* Sender, int Code, int Argument1, int Argument2);

private:
    // Chart cells of the RPM-correction table through one of the model's
    // window writers.
    void WriteRpmCorrection(bool (TControllerMaps::*Write)(std::uint32_t, std::uint32_t, const TWriteName&),
        std::uint32_t FirstCell, std::uint32_t CellCount, const TWriteName& Name);
    void DeleteMap(int Key, bool AlwaysAsk, bool (TControllerMaps::*Delete)(const TWriteName&), const TWriteName& Name);
    // What the user knows a command's write by.
    TWriteName NameOf(int Code, std::uint32_t Offset) const;
    void DrawTab(TPageControl* Control, TCanvas* Canvas, int Tab, const TRect& Rect, bool Active);
    void TableDetailsClick(TObject* Sender);

    TSterownik& FModel;
    TPageControl* FTabs;
    TTabSheet* FCorrectionsTab;
    THost FHost;
    TWykres3D* FChart;
};
