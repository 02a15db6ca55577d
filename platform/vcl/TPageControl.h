#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TRect.h"
#include "platform/vcl/TWinControl.h"

#include <memory>
#include <vector>

class QTabBar;
class TCanvas;
class TPageControl;
class TTabRow;
class TTabRows;
class TTabSheet;

// Asked before a tab click changes the page; AllowChange false keeps it.
using TTabChangingEvent = TClosure<void(TObject* Sender, bool& AllowChange)>;
// Paints tab TabIndex (counted among the visible tabs) into Rect of the tab row.
using TDrawTabEvent
    = TClosure<void(TPageControl* Control, TCanvas* Canvas, int TabIndex, const TRect& Rect, bool Active)>;

// Pages with a row of tabs above them; only the active page shows. A page
// whose tab is hidden keeps its index but gets no tab and cannot be active.
// Tabs that do not fit one row even in their smallest font take more rows.
class TPageControl : public TWinControl {
    Q_OBJECT
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<std::size_t>(Index)); }
    int IndexOfPage(const TTabSheet* Page) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // A hidden tab's page is not made active.
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    // The tab row of the active page, next to the pages: its tab n is the
    // n-th page with a visible tab. With more rows, each holds every tab
    // but shows only its own.
    QTabBar* TabBar() const;
    // The row that shows tab Tab.
    QTabBar* TabBarOf(int Tab) const;

    // Owner drawn: every tab is painted by OnDrawTab instead of the style.
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    // Repaints the tab row, as a change of the tabs' colours needs.
    void RepaintTabs();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;

    // Called by the pages.
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTabs();
    // The page's tab takes its new caption; the other tabs stay as they are.
    void UpdateTabText(const TTabSheet* Page);

protected:
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void TabClicked(int Tab);
    // The visible tab of the page; -1 when it has none.
    int TabOf(const TTabSheet* Page) const;
    // The visible tab of the active page; -1 without one.
    int ActiveTab() const;
    void KeepActiveTab();
    void Connect(TTabRow* Row);
    void PlacePages();
    // Places the pages once the changes made in a row are over.
    void PlaceLater();

    std::unique_ptr<TTabRows> FTabRows;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FUpdatingTabs = false;
    bool FOwnerDraw = false;
    bool FPlacePending = false;
};
