#pragma once
#include <functional>
#include <memory>
#include <vector>

class TComponent;
class TCustomPanel;
using TPanel = TCustomPanel;
class TCustomGridPanel;
class TImage;
class TPageControl;
class TTabSheet;
class TTileMenu;
class TWinControl;
namespace Vcl::Morvctrls {
class TMyButton;
}

// The main window's two ways of showing its pages: the tabs of the page
// control, or the tile view (the full-screen view) with a tile menu of page
// buttons and one page at a time under a title bar with "<<", "Back" and
// ">>". A page shown on its own leaves the page control and comes back to it
// whenever the pages return to the tabs.
class TPageViews {
public:
    TPageViews(TComponent* Owner, TPageControl* Pages, TPanel* MainPanel);
    ~TPageViews();

    // Page changes are refused while this answers true (a calibration runs).
    std::function<bool()> ChangesLocked;
    // A page became visible; wasActive tells whether it already was.
    std::function<void(TTabSheet* Page, bool WasActive)> PageShown;

    TPanel* TabFull() const { return FTabFull; }
    TTileMenu& Tiles() const { return *FTiles; }
    TCustomGridPanel* TitleBar() const { return FTitleBar; }
    Vcl::Morvctrls::TMyButton* Previous() const { return FPrevious; }
    Vcl::Morvctrls::TMyButton* Back() const { return FBack; }
    Vcl::Morvctrls::TMyButton* Next() const { return FNext; }
    TPanel* Title() const { return FTitle; }
    // The page's picture beside the title; its Tag holds the image index.
    TImage* Picture() const { return FPicture; }

    bool TileView() const { return FTileView; }
    // Switches between the tabs and the tile view (which starts at its menu).
    void SetTileView(bool On);

    bool ActivatePage(TTabSheet* Page);
    // Shows the page even while changes are locked: the way to the page of
    // the calibration that locks them.
    bool ActivatePageDespiteLock(TTabSheet* Page);
    bool IsPageActive(const TTabSheet* Page) const;
    // The page a click on a tile or on "<<"/">>" names by its Tag.
    TTabSheet* PageByTag(long long Tag) const;
    void ShowPageFullView(TTabSheet* Page, bool InMainPanel);
    void ShowPageOnPanel(TTabSheet* Page, TPanel* Panel);
    void RestorePagesToTabs();
    void BackToTileMenu();
    void RefreshTileMenu();
    void SetPageTabVisible(TTabSheet* Page, bool Visible);
    // A tab click asks to change the page: refused while changes are locked.
    void ChangingTab(class TObject* Sender, bool& AllowChange);
    // Fits the icons and caption fonts of the tiles and the title bar to
    // their sizes, from the image lists given (ascending sizes).
    void FitButtons();
    void SetImageLists(std::vector<class TCustomImageList*> Lists) { FImageLists = std::move(Lists); }

    // The page index of the n-th visible tab; an index at or beyond the page
    // count comes back unchanged.
    static int TabToPageIndex(const TPageControl* Pages, int Tab);

private:
    void BuildTitleBar(TComponent* Owner);
    bool ShowPage(TTabSheet* Page);
    void TileClick(TObject* Sender);
    void BackClick(TObject* Sender);
    // The neighbour of Page among the pages with a visible tab.
    TTabSheet* Neighbour(const TTabSheet* Page, int Step) const;
    void FitButton(Vcl::Morvctrls::TMyButton* Button, bool OnTileGrid);
    // Draws the largest picture that fits the title's height; hidden when
    // none fits.
    void FitPicture();
    // The image lists that hold picture Image, in the order they were given.
    std::vector<TCustomImageList*> ListsHolding(int Image) const;
    static std::vector<int> WidthsOf(const std::vector<TCustomImageList*>& Lists);

    TPageControl* FPages;
    TPanel* FMainPanel;
    TPanel* FTabFull;
    std::unique_ptr<TTileMenu> FTiles;
    TCustomGridPanel* FTitleBar = nullptr;
    Vcl::Morvctrls::TMyButton* FPrevious = nullptr;
    Vcl::Morvctrls::TMyButton* FBack = nullptr;
    Vcl::Morvctrls::TMyButton* FNext = nullptr;
    TPanel* FTitle = nullptr;
    TImage* FPicture = nullptr;
    bool FTileView = false;
    std::vector<TCustomImageList*> FImageLists;
};
