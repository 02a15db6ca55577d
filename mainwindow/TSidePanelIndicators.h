#pragma once
#include <functional>
#include <vector>

class TControl;
class TCustomPanel;
class TInjectionBlockLayout;
class TLiveValuePanels;
class TScrollBox;
using TPanel = TCustomPanel;
namespace Vcl::Morvctrls {
class TKontrolkaCW;
class TKontrolkaPB;
}

// The side panel's indicators fitted to the panel after its size changed:
// the panel's height, less its status rows, is shared among the visible
// values 1..12, and every value and every cylinder's injection times take
// the fonts of that one row height, so that rows made at different times
// read alike and a name that wraps gets the lines it needs.
class TSidePanelIndicators {
public:
    struct THosts {
        TPanel* Side;
        TScrollBox* Box;
        // The rows above the values whose height they never share.
        std::vector<const TControl*> StatusRows;
    };

    TSidePanelIndicators(const THosts& Hosts, TLiveValuePanels& Values,
        const std::vector<Vcl::Morvctrls::TKontrolkaCW*>& InjectionTimes, TInjectionBlockLayout& InjectionBlock);

    void Fit();

    // The trace bars' column is kept while the oscilloscope shows, and a
    // value's bar shows in it when the oscilloscope has a trace of it.
    std::function<bool()> ScopeVisible;
    std::function<bool(int Id)> HasTrace;
    // The switch panel's picture below the values while it shows, else 0.
    std::function<int()> SwitchPanelStatusHeight;

private:
    // Whether a row's trace bar shows now.
    bool BarShown(const Vcl::Morvctrls::TKontrolkaPB* Panel) const;
    int RowLimit() const;
    // The width of the values' rows: less the scroll bar while it shows.
    int RowWidth() const;
    void FitValues(int Limit);
    void FitInjectionTimes(int Limit);
    // The limit a time's fonts are fitted to that leaves its name whole.
    static int WholeNameLimit(Vcl::Morvctrls::TKontrolkaPB* Time, int Limit, int Width);

    THosts FHosts;
    TLiveValuePanels& FValues;
    const std::vector<Vcl::Morvctrls::TKontrolkaCW*>& FInjectionTimes;
    TInjectionBlockLayout& FInjectionBlock;
};
