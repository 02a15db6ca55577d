#pragma once
#include "controller/TWriteName.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

#include <memory>
#include <vector>

class TCustomImageList;
class TFrmGui;
class TFrmWtryskiwaczGazowy;
class TObject;
namespace Vcl::Morvctrls {
class TKontrolkaCW;
} // namespace Vcl::Morvctrls

// The gas injectors: each cylinder's injection times with its injector's
// switch in the side panel, and the gas-injector window with the engine
// picture whose injectors switch off for good and the injector banks. The
// controller keeps the injector test mask, the permanent switch-off of a
// cylinder (settings address 179) and its bank (address 191).
class TGasInjectorView {
public:
    explicit TGasInjectorView(TFrmGui& Gui);
    ~TGasInjectorView();

    TFrmWtryskiwaczGazowy* Window() const { return FWindow; }
    // One panel a cylinder, index = cylinder; its petrol and gas times are
    // panels of the live values too, with their trace bars.
    const std::vector<Vcl::Morvctrls::TKontrolkaCW*>& InjectionTimePanels() const { return FPanels; }
    // The icons of a cylinder switched off for good, an injector off and on.
    TCustomImageList& Icons() const { return *FIcons; }

    // The side panel's switches and names after the controller's state.
    void UpdateIndicators();
    // The side panel, the readings panel and the window's icons after the
    // controller's state.
    void RefreshInjectorIndicators();
    // The injector switches of the side panel and the readings panel.
    void EnableInjectorCheckBoxes(bool Enable);
    void RefreshInjectorIcons();
    void LabelInjectorPanels();
    // The hints of each cylinder's gas time and injector switch.
    void SetPanelHints(const QString& GasTime, const QString& Injector);
    void ShowInjectorBanks();
    void ShowCylinderBank(int Cylinder, int Bank, bool Write);
    // 1 when the cylinder's permanent switch-off was toggled.
    int ToggleCylinderFlag(int Cylinder);
    // The details of the injector type: the window, its banks and icons.
    void OpenWindow();

private:
    void CreateInjectionTimePanel(int Cylinder);
    bool Connected() const;
    // A mode in which nothing is switched: firmware, connecting, calibration.
    bool Busy() const;
    int CylinderCount() const;
    void DrawInjectorIcon(int Cylinder);
    void SetCylinderFlagAndRefresh(int Cylinder, bool Value);
    // What the user knows the window's writes by: its title.
    TWriteName Name() const;
    // A controller answers or is awaited: an edit goes to the model.
    bool Editable() const;
    void CheckBoxClick(TObject* Sender);
    void GasNameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PictureMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PictureMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BankPanelClick(TObject* Sender);

    TFrmGui& FGui;
    TFrmWtryskiwaczGazowy* FWindow;
    std::unique_ptr<TCustomImageList> FIcons;
    std::vector<Vcl::Morvctrls::TKontrolkaCW*> FPanels;
    bool FCheckBoxesEnabled = true;
};
