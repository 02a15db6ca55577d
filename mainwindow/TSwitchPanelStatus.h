#pragma once
// The switch panel's picture in the status area: one picture control per
// panel kind (the first classic panel, the second classic panel or the RGB
// panel drawn there, the RGB panel), redrawn only when level, fuel or kind
// change. A click on the panel's button asks for a fuel switch, a click
// elsewhere on the panel opens the panel's settings.
#include "mainwindow/SwitchPanelCompositing.h"
#include "mainwindow/TDeferredComposer.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

#include <functional>
#include <memory>
#include <vector>

class TComponent;
class TCustomPanel;
class TImage;
class TObject;
class TSterownik;
class TWinControl;
struct TSwitchPanelRecord;
using TPanel = TCustomPanel;

class TSwitchPanelStatus {
public:
    struct TActions {
        std::function<void()> SwitchFuel;
        std::function<void()> OpenSettings;
        std::function<void()> LayoutChanged;
    };
    // Classic: the pictures 5000 to 5015 in order; Layers: the small RGB set.
    TSwitchPanelStatus(TComponent* Owner, TWinControl* Parent, TSterownik& Model, const TPictureSet& Classic,
        const TPictureSet& Layers, TActions Actions);
    ~TSwitchPanelStatus();

    TPanel* pnlCentralkaStanPolaczenia;
    TImage* imgCentralka1;
    TImage* imgCentralka2;
    TImage* imgCentralka3;

    // Shows or hides the status panel; with Pick the picture of the panel in
    // use is chosen and brought up to date.
    void Show(bool Visible, bool Pick);
    // The panel's height while it shows, else 0.
    int Height() const;
    // The picture with the controller's present level and fuel.
    void Update();
    void Paint(const TSwitchPanelRecord& Record, int State, int Level);
    // Draws a classic picture (n = 0 or 1) or the RGB picture into Picture.
    void Draw(TImage* Picture, const TSwitchPanelRecord& Record, int Level, int State);
    // The settings dialog's small preview of the connected panel when it is
    // drawn as a classic picture: a copy of the second status picture drawn
    // over; false for the RGB panel, whose preview shows the dialog's colours.
    bool DrawPreview(TImage* Picture, int Level, int State);
    // The next Paint draws whatever it is asked.
    void ForgetPicture() { FKey = -1; }
    int Key() const { return FKey; }

private:
    void ClassicMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ClassicMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RgbMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void RgbMouseLeave(TObject* Sender);
    void RgbClick(TObject* Sender);
    bool OnClassicButton(int X, int Y) const;
    void SetCursor(TWinControl* Control, TCursor Cursor, TCursor& Current);

    TSterownik& FModel;
    TDeferredComposer FRgb;
    TActions FActions;
    // The classic pictures: lamps 5000, 5001, levels 5002-5007, lamps 5008,
    // 5009, levels 5010-5015.
    const TPictureSet& FClassic;
    int FKey = -1;
    bool FDarkShown = false;
    TCursor FPanelCursor = crDefault;
    TCursor FRgbCursor = crDefault;
};
