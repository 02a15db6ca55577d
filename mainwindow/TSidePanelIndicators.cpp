#include "mainwindow/TSidePanelIndicators.h"

#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "mainwindow/TInjectionBlockLayout.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TTextWidths.h"
#include "platform/vcl/TWindowUpdateLock.h"

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaCW;
using Vcl::Morvctrls::TKontrolkaPB;

namespace {

// Below this the fonts stop shrinking.
constexpr int SmallestLimit = 13;
// The longest injection time a row shows, as the row writes it, and the
// room kept around it.
const QString LongestTime = QStringLiteral("00.00 ");
constexpr int TimeMargins = 8;

// The box scrolls again and keeps its place however the fitting ends.
class TScrollHold {
public:
    explicit TScrollHold(TScrollBox* Box) : FBox(Box), FPosition(Box->VertPosition()) { FBox->SetAutoScroll(false); }
    ~TScrollHold()
    {
        FBox->SetAutoScroll(true);
        FBox->SetVertPosition(FPosition);
    }
    TScrollHold(const TScrollHold&) = delete;
    TScrollHold& operator=(const TScrollHold&) = delete;

private:
    TScrollBox* FBox;
    int FPosition;
};

} // namespace

TSidePanelIndicators::TSidePanelIndicators(const THosts& Hosts, TLiveValuePanels& Values,
    const std::vector<TKontrolkaCW*>& InjectionTimes, TInjectionBlockLayout& InjectionBlock)
    : FHosts(Hosts)
    , FValues(Values)
    , FInjectionTimes(InjectionTimes)
    , FInjectionBlock(InjectionBlock)
{
}

void TSidePanelIndicators::Fit()
{
    TWindowUpdateLock lock(FHosts.Side);
    const int limit = RowLimit();
    const int width = RowWidth();
    {
        TScrollHold hold(FHosts.Box);
        FitValues(limit);
        FitInjectionTimes(limit);
        FInjectionBlock.Refresh();
    }
    // Rows grown by their names may have brought the scroll bar: they fit
    // once more in the width it leaves them.
    if (RowWidth() < width) {
        TScrollHold hold(FHosts.Box);
        FitValues(limit);
    }
}

int TSidePanelIndicators::RowWidth() const
{
    for (const TKontrolkaPB* panel : FValues.Panels())
        if (panel->Parent() == FHosts.Box && panel->isVisibleTo(FHosts.Box))
            return panel->Width();
    return 0;
}

int TSidePanelIndicators::RowLimit() const
{
    int height = FHosts.Side->Height();
    for (const TControl* row : FHosts.StatusRows)
        height -= row->Height();
    if (SwitchPanelStatusHeight)
        height -= SwitchPanelStatusHeight();
    return FValues.RowHeight(height);
}

bool TSidePanelIndicators::BarShown(const TKontrolkaPB* Panel) const
{
    return ScopeVisible && ScopeVisible() && HasTrace && HasTrace(static_cast<int>(Panel->Tag()));
}

void TSidePanelIndicators::FitValues(int Limit)
{
    // Whatever showed or hid the oscilloscope, the bars are placed afresh,
    // before the fonts that fit the room they leave: the panel reads the
    // same however the window came to its size.
    const bool scope = ScopeVisible && ScopeVisible();
    for (TKontrolkaPB* panel : FValues.Panels()) {
        // The cylinders' times are fitted in their rows.
        if (TLiveValueTexts::IsInjectionTime(static_cast<int>(panel->Tag())))
            continue;
        panel->SetBarVisible(scope, BarShown(panel));
        panel->SetBounds(panel->Left(), panel->Top(), panel->Width(), panel->FitFonts(Limit));
    }
}

int TSidePanelIndicators::WholeNameLimit(TKontrolkaPB* Time, int Limit, int Width)
{
    // A time's name has a part of half a row and never wraps: where the
    // row's font would cut it, or leave too little room for the longest
    // time beside it, the font gives way.
    const auto whole = [Time] {
        const TPanel* name = Time->NamePanel();
        const int nameWidth = TTextWidths::Of(name->Font()->ToQFont(), name->Caption());
        const int timeWidth = TTextWidths::Of(Time->ValuePanel()->Font()->ToQFont(), LongestTime);
        return nameWidth <= name->ClientRect().Width()
            && nameWidth + timeWidth + TimeMargins <= Time->Grid()->ClientRect().Width();
    };
    int limit = Limit;
    // A row's font is 3 pixels less than the row it is fitted to.
    for (int smaller = Time->NamePanel()->Font()->Height() + 2; smaller >= SmallestLimit && !whole(); --smaller) {
        Time->FitFontsToWidth(smaller, Width);
        limit = smaller;
    }
    return limit;
}

void TSidePanelIndicators::FitInjectionTimes(int Limit)
{
    // Each time has half a row: fitted as a row a little wider, its fonts
    // match the values' above.
    const auto width = [](const TKontrolkaCW* Cylinder) { return Cylinder->Grid()->Width() * 8 / 7; };
    // The rows keep the height of the values' font; the times take one
    // font, the largest that leaves every shown name whole.
    std::vector<int> heights;
    int limit = Limit;
    for (TKontrolkaCW* cylinder : FInjectionTimes) {
        int height = 0;
        for (TKontrolkaPB* time : { cylinder->Bar1(), cylinder->Bar2() }) {
            // A time keeps a bar's column only while its bar shows.
            time->ShowBar(BarShown(time));
            height = std::max(height, time->FitFontsToWidth(Limit, width(cylinder)));
            if (cylinder->isVisibleTo(cylinder->parentWidget()))
                limit = std::min(limit, WholeNameLimit(time, Limit, width(cylinder)));
        }
        heights.push_back(height);
    }
    for (std::size_t i = 0; i < FInjectionTimes.size(); ++i) {
        TKontrolkaCW* cylinder = FInjectionTimes[i];
        int height = heights[i];
        for (TKontrolkaPB* time : { cylinder->Bar1(), cylinder->Bar2() })
            height = std::max(height, time->FitFontsToWidth(limit, width(cylinder)));
        cylinder->SetBounds(cylinder->Left(), cylinder->Top(), cylinder->Width(), height);
        cylinder->LabelPanel()->Font()->SetHeight(cylinder->Bar1()->NamePanel()->Font()->Height());
    }
}
