#pragma once
#include "platform/vcl/TRect.h"

#include <QString>

#include <functional>

class TComponent;
class TCustomGridPanel;
class TCustomPanel;
using TPanel = TCustomPanel;
class TListBox;
class TWinControl;
class TWizardNavigator;
namespace Vcl::Morvctrls {
class TMyButton;
}

// What the wizard page shows around the wizard's own pages: the list of the
// enabled pages with the current one marked, the page area with the
// detected-value and hint panels beside it, and the "<<" and ">>" buttons
// with the step count between them.
class TWizardView {
public:
    TWizardView(TComponent* Owner, TWinControl* Page);

    // The navigator has shown its current page (Changed: a different one).
    void Show(const TWizardNavigator& Navigator, bool Changed, bool Calibrating);
    void SetCaptions(const QString& Back, const QString& Next);

    TListBox* PageList() const { return FPageList; }
    TPanel* PageArea() const { return FPageArea; }
    TPanel* Detected() const { return FDetected; }
    TPanel* Hint() const { return FHint; }
    TPanel* Step() const { return FStep; }
    Vcl::Morvctrls::TMyButton* Back() const { return FBack; }
    Vcl::Morvctrls::TMyButton* Next() const { return FNext; }

    std::function<void()> BackClicked;
    std::function<void()> NextClicked;

private:
    void BuildColumn(TComponent* Owner, TWinControl* Page);
    void BuildButtons(TComponent* Owner, TWinControl* Page);
    void FillPageList(const TWizardNavigator& Navigator);
    void ShareColumn(int Page);
    void MeasureItem(TWinControl* Control, int Index, int& Height);
    void DrawItem(TWinControl* Control, int Index, const TRect& Rect, bool Selected);
    void ButtonClick(class TObject* Sender);

    TListBox* FPageList;
    TCustomGridPanel* FColumn = nullptr;
    TPanel* FPageArea = nullptr;
    TPanel* FDetected = nullptr;
    TPanel* FHint = nullptr;
    TPanel* FStep = nullptr;
    Vcl::Morvctrls::TMyButton* FBack = nullptr;
    Vcl::Morvctrls::TMyButton* FNext = nullptr;
};
