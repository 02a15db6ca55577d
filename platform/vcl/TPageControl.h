#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TWinControl.h"

#include <vector>

class QTabBar;
class TTabSheet;

// Pages with a row of tabs above them; only the active page shows. A page
// whose tab is hidden keeps its index but gets no tab and cannot be active.
class TPageControl : public TWinControl {
    Q_OBJECT
public:
    explicit TPageControl(TComponent* AOwner);

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<std::size_t>(Index)); }
    int IndexOfPage(const TTabSheet* Page) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // A hidden tab's page is not made active.
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    // The tab row: its tab n is the n-th page with a visible tab.
    QTabBar* TabBar() const { return FTabBar; }

    TNotifyEvent OnChange;

    // Called by the pages.
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTabs();

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void TabClicked(int Tab);
    void PlacePages();

    QTabBar* FTabBar;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FUpdatingTabs = false;
};
