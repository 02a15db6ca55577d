#pragma once
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TCheckBox;
class TComponent;
class TControl;
class TCustomGridPanel;
class TCustomPanel;
class TLiveValuePanels;
class TLiveValueTexts;
class TModulJezyka;
class TObject;
class TReadingSlot;
class TSterownik;
class TWinControl;
using TGridPanel = TCustomGridPanel;
using TPanel = TCustomPanel;

// The readings panel beneath the pages: the side panel's visible values in
// sixteen slots of name, value and unit, and the petrol and gas injection
// times of the shown cylinders with each gas injector's switch. A strip
// under the pages shows and hides it; the page area keeps the rest.
class TReadingsPanel {
public:
    static constexpr int ValueSlots = 16;
    static constexpr int Cylinders = 8;

    // Takes the page area into a grid whose lower quarter holds the panel.
    TReadingsPanel(TComponent* Owner, TWinControl* PageArea, TPanel* InjectionHeader, const TSterownik& Model,
        const TLiveValueTexts& Texts, const TLiveValuePanels& Panels, const TModulJezyka& Language);

    TPanel* Panel() const { return FPanel; }
    TPanel* Strip() const { return FStrip; }
    TGridPanel* Layout() const { return FLayout; }
    TGridPanel* InjectionGrid() const { return FInjectionGrid; }
    TGridPanel* ValueGrid() const { return FValueGrid; }
    const std::vector<TReadingSlot*>& ValueSlotList() const { return FValueSlots; }
    // Petrol and gas slot of each cylinder's row.
    TReadingSlot* InjectionSlot(int Cylinder, bool Gas) const;
    TCheckBox* InjectorBox(int Cylinder) const;

    bool Shown() const;
    void Show(bool Show);
    // Fills the slots from the visible values; a values-only pass changes
    // only the value texts, as on every live frame.
    void Lay(bool ValuesOnly);
    // The injectors' switches take clicks only while nothing else drives
    // the injectors.
    void EnableInjectorBoxes(bool Enable);
    // The value id of the slot a control belongs to, Levels parents up;
    // 0 when none.
    static int SlotValueId(const TControl* Control, int Levels);
    // The Tag of a slot's name, which the language module names.
    static std::int32_t NameTag(int Id) { return -100 * Id - 500800000; }

    std::function<bool(int Cylinder)> PetrolShown;
    std::function<std::uint32_t(int Id)> TraceColour;
    std::function<void(int Id)> GaugeToggled;
    std::function<void(int Id)> TraceSettingsClicked;
    std::function<void(int Cylinder)> CylinderFlagToggled;
    std::function<void(int Cylinder, bool On)> InjectorSwitched;

private:
    TReadingSlot* MakeSlot(TComponent* Owner, TWinControl* Parent);
    void BuildInjectionHalf(TComponent* Owner, TWinControl* Parent);
    void FillInjectionGrid(bool ValuesOnly);
    void FillValueGrid(bool ValuesOnly);
    void FillSlot(TReadingSlot* Slot, int Id, bool ValuesOnly);
    // Rows up to the last filled one share the height, the others collapse.
    static void CollapseRows(TGridPanel* Grid, int LastRow);

    void StripClick(TObject* Sender);
    void NameClick(TObject* Sender);
    void NameMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void NameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ValueDblClick(TObject* Sender);
    void ValueGridDblClick(TObject* Sender);
    void SwatchClick(TObject* Sender);
    void InjectorBoxClick(TObject* Sender);

    const TSterownik& FModel;
    const TLiveValueTexts& FTexts;
    const TLiveValuePanels& FPanels;
    const TModulJezyka& FLanguage;
    TPanel* FInjectionHeader;
    TGridPanel* FLayout;
    TPanel* FPageHost;
    TPanel* FStrip;
    TPanel* FPanel;
    TPanel* FHeader = nullptr;
    TGridPanel* FInjectionGrid = nullptr;
    TGridPanel* FValueGrid = nullptr;
    std::vector<TGridPanel*> FInjectionRows;
    std::vector<TReadingSlot*> FValueSlots;
    // The name a right button went down on.
    const TObject* FPressedName = nullptr;
    bool FInjectorBoxesEnabled = true;
};
