#pragma once
#include "platform/vcl/TRect.h"

#include <QString>

#include <functional>
#include <vector>

class TComponent;
class TControl;
class TCustomGridPanel;
class TCustomImageList;
class TImage;
class TMemo;
class TObject;
class TCustomPanel;
using TPanel = TCustomPanel;
class TListBox;
class TWinControl;
class TWizardNavigator;
namespace Vcl::Morvctrls {
class TMyButton;
}

// What the wizard page shows around the wizard's own pages: the list of the
// enabled pages with the current one marked and the wizard's picture below
// it, the page area with the detected-value panel and the setting hint
// beside it, and the "<<" and ">>" buttons with the step count between them.
class TWizardView {
public:
    TWizardView(TComponent* Owner, TWinControl* Page);

    // The navigator has shown its current page (Changed: a different one).
    void Show(const TWizardNavigator& Navigator, bool Changed, bool Calibrating);
    void SetCaptions(const QString& Back, const QString& Next);
    // The picture below the page list: picture Index of the lists given
    // (ascending sizes).
    void SetPicture(std::vector<TCustomImageList*> Lists, int Index);
    // Widens the column for the page names, then sizes the picture to the
    // room the page list leaves: the largest list size not above a third of
    // the column, never wider than the column.
    void FitPicture();
    // The shown page's area shares the column with the detected value and
    // the hint; where that share leaves the page lower than its rows need,
    // the hint gives way and the page takes its room.
    void FitColumn();
    // Entering a setting editor shows its hint; entering a plain edit of the
    // wizard hides it, as does a change of page or language.
    void ShowSettingHint(TObject* Sender);
    void HideSettingHint(TObject* Sender = nullptr);
    void ClearSettingHint();

    TListBox* PageList() const { return FPageList; }
    TPanel* PageArea() const { return FPageArea; }
    TPanel* Detected() const { return FDetected; }
    TPanel* Hint() const { return FHint; }
    TPanel* Step() const { return FStep; }
    TPanel* Side() const { return FSide; }
    TImage* Picture() const { return FPicture; }
    TMemo* HintMemo() const { return FHintMemo; }
    Vcl::Morvctrls::TMyButton* Back() const { return FBack; }
    Vcl::Morvctrls::TMyButton* Next() const { return FNext; }

    std::function<void()> BackClicked;
    std::function<void()> NextClicked;

private:
    void BuildColumn(TComponent* Owner, TWinControl* Page);
    void BuildButtons(TComponent* Owner, TWinControl* Page);
    void FillPageList(const TWizardNavigator& Navigator);
    void FitListWidth();
    void ShareColumn();
    bool DetectedShown() const;
    // The hint shows beside the page where the page keeps the height it needs.
    bool HintShown() const;
    void MeasureItem(TWinControl* Control, int Index, int& Height);
    void DrawItem(TWinControl* Control, int Index, const TRect& Rect, bool Selected);
    void ButtonClick(class TObject* Sender);

    TPanel* FSide;
    TListBox* FPageList;
    TImage* FPicture;
    TMemo* FHintMemo = nullptr;
    std::vector<TCustomImageList*> FPictureLists;
    TCustomGridPanel* FColumn = nullptr;
    TPanel* FPageArea = nullptr;
    // The shown wizard page and its number.
    TControl* FShownPage = nullptr;
    int FShownIndex = -1;
    TPanel* FDetected = nullptr;
    TPanel* FHint = nullptr;
    TPanel* FStep = nullptr;
    Vcl::Morvctrls::TMyButton* FBack = nullptr;
    Vcl::Morvctrls::TMyButton* FNext = nullptr;
};
