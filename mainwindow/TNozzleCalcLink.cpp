/*
 * Feeds the nozzle calculator from the controller's settings, vehicle data and map maximum, and
 * writes the computed bore back as a setting. UpdateInputs copies one input, or all, into the
 * window and recalculates once. The injector goes a longer way: a setting value is turned into a
 * row of the model's type list, the row into a list entry, and the entry into the injector data
 * given to the window. Both apply buttons share ApplyNozzleDiameter.
 */
#include "mainwindow/TNozzleCalcLink.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "pages/TWndNozzleCalc.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int InjectorTypeAddress = 9;
constexpr int InjectorGroupAddress = 10;
constexpr int NozzleDiameterAddress = 11;
constexpr int CylindersAddress = 1;
constexpr int InjectionModeAddress = 4;
constexpr int FuelAddress = 8;
constexpr int GasPressureAddress = 49;
// Item data: the catalogue row above the type's code.
constexpr int RowShift = 256;
constexpr double DefaultHorsePower = 100;
// The calculator's injection modes and fuels are the first options of these
// settings; the power units have texts of their own.
constexpr int InjectionModes = 3, Fuels = 2;
constexpr int HorsePowerText = 577, KilowattText = 578;
constexpr int DefaultInjectionTime = 20;

} // namespace

TNozzleCalcLink::TNozzleCalcLink(TSterownik& Controller, TWndNozzleCalc& Window)
    : FController(Controller)
    , FWindow(Window)
{
    FWindow.ComboBox1->OnChange = TNotifyEvent(this, &TNozzleCalcLink::InjectorSelect);
    FWindow.Button1->OnClick = TNotifyEvent(this, &TNozzleCalcLink::SetClick);
    FWindow.Button2->OnClick = TNotifyEvent(this, &TNozzleCalcLink::ApplyClick);
    FWindow.Button3->OnClick = TNotifyEvent(this, &TNozzleCalcLink::ResetClick);
    FController.Maps().OnMapMaximum = TClosure<void(std::uint8_t)>(this, &TNozzleCalcLink::MapMaximumChanged);
}

TNozzleCalcLink::~TNozzleCalcLink()
{
    // The model holds a closure bound to this object, which could be called after its end if left
    // in place.
    FController.Maps().OnMapMaximum = nullptr;
}

void TNozzleCalcLink::Translate(TModulJezyka& Language)
{
    Language.TranslateForm(&FWindow);
    QStringList modes, fuels;
    for (int option = 0; option < InjectionModes; ++option)
        modes << Language.GetSettingOptionText(InjectionModeAddress, option);
    for (int option = 0; option < Fuels; ++option)
        fuels << Language.GetSettingOptionText(FuelAddress, option);
    FWindow.SetListTexts(modes, fuels, { Language.GetTagText(HorsePowerText), Language.GetTagText(KilowattText) });
}

void TNozzleCalcLink::FillInjectorList()
{
    TComboBox* list = FWindow.ComboBox1;
    const int selected = list->ItemIndex();
    // The selection is remembered by item data, not position, because the refill can shift
    // positions. Data is never negative, so -1 matches no entry.
    const intptr_t remembered = selected >= 0 ? list->ItemObject(selected) : -1;
    list->ClearItems();
    const auto& types = FController.InjectorTypes;
    // Types without text or injector data are left out, so a list position is not a row; the data
    // carries the row. Row 3 with code 5 gives 3 * 256 + 5 = 773, and 773 / 256 gives row 3 again.
    for (std::size_t row = 0; row < types.size(); ++row)
        if (!types[row].Text.isEmpty() && types[row].Type && types[row].Type->Injector)
            list->AddItem(types[row].Text, static_cast<intptr_t>(row) * RowShift + (types[row].Code & 0xFF));
    list->SetItemIndex(list->IndexOfObject(remembered));
    LoadNozzleTable();
}

void TNozzleCalcLink::LoadNozzleTable()
{
    const int selected = FWindow.ComboBox1->ItemIndex();
    const auto& types = FController.InjectorTypes;
    const InjectorCatalogue::TInjectorData* injector = nullptr;
    if (selected >= 0) {
        const std::size_t row = static_cast<std::size_t>(FWindow.ComboBox1->ItemObject(selected) / RowShift);
        // Checked again, as the model's list may have shrunk since the entry was added; without a
        // usable row the window gets a null injector.
        if (row < types.size() && types[row].Type)
            injector = types[row].Type->Injector;
    }
    FWindow.SetInjector(injector);
}

void TNozzleCalcLink::SelectInjector(std::uint32_t Value)
{
    const int row = FController.InjectorTypeRow(Value);
    if (row < 0)
        return;
    // Value's upper part is a sub-index, not a row. Sub-index 2 and code 5 make 517; if that is
    // found in row 7, the entry's data is 7 * 256 + 5 = 1797.
    const intptr_t data = static_cast<intptr_t>(row) * RowShift + (Value & 0xFF);
    // The model's list may have been rebuilt since the calculator's was.
    if (FWindow.ComboBox1->IndexOfObject(data) < 0)
        FillInjectorList();
    const int index = FWindow.ComboBox1->IndexOfObject(data);
    if (index < 0)
        return;
    FWindow.ComboBox1->SetItemIndex(index);
    LoadNozzleTable();
}

void TNozzleCalcLink::UpdateInputs(int What)
{
    const bool all = What == AllInputs;
    bool applied = false;
    // Besides telling whether an input is due, it notes that one was, so an address the calculator
    // does not use causes no recalculation at the end.
    const auto when = [&](std::initializer_list<int> Addresses) {
        const bool hit = all || std::find(Addresses.begin(), Addresses.end(), What) != Addresses.end();
        applied = applied || hit;
        return hit;
    };
    const auto setting = [this](int Address) { return static_cast<int>(FController.GetSettingValue(Address)); };
    // A change of either address reads the type setting again; the group's own value is not used.
    if (when({ InjectorTypeAddress, InjectorGroupAddress }))
        SelectInjector(FController.GetSettingValue(InjectorTypeAddress));
    if (when({ InjectionModeAddress }))
        FWindow.ComboBox2->SetItemIndex(setting(InjectionModeAddress));
    if (when({ FuelAddress }))
        FWindow.ComboBox3->SetItemIndex(setting(FuelAddress));
    for (const auto& [address, spinner] :
        { std::pair{ CylindersAddress, FWindow.Spinner1 }, std::pair{ GasPressureAddress, FWindow.Spinner4 } })
        if (when({ address })) {
            spinner->SetDefaultPosition(setting(address));
            spinner->SetPosition(setting(address));
        }
    if (when({ EnginePower })) {
        // A power of 0 counts as unknown: a full update then sets 100, a single one just passes
        // 100 as the default.
        const int power = FController.Vehicle().GetVehicleInfo().EnginePower;
        if (power != 0)
            FWindow.SetHorsePower(power);
        else if (all)
            FWindow.SetHorsePower(DefaultHorsePower);
        else
            FWindow.SetDefHorsePower(DefaultHorsePower);
    }
    if (when({ InjectionTime })) {
        UpdateDefaultInjectionTime();
        FWindow.Spinner3->SetPosition(FWindow.Spinner3->DefaultPosition());
    }
    if (applied)
        FWindow.Recalculate();
}

int TNozzleCalcLink::UpdateDefaultInjectionTime()
{
    // The value the controller's live data raised, not one recomputed from
    // a map that may not have been read.
    const unsigned time = (FController.Maps().MapMaximum() + 5u) / 10u;
    Vcl::Morvctrls::TSpinner* spinner = FWindow.Spinner3;
    // The time was rounded from tenths: 47 gives 5, 44 gives 4. One below the spinner's minimum
    // becomes 20, one above its maximum is cut to it.
    const int result = spinner->Min() > static_cast<int>(time) ? DefaultInjectionTime
                                                               : std::min(static_cast<int>(time), spinner->Max());
    spinner->SetDefaultPosition(result);
    return result;
}

void TNozzleCalcLink::ApplyNozzleDiameter(bool Close)
{
    FWindow.Recalculate();
    // Tenths, rounded and capped to fit a byte: 2.37 becomes 24.2 and is written as 24, while 30
    // gives 300.5 and is cut to 255.
    const double diameter = std::min(FWindow.NozzleDiameter() * 10 + 0.5, 255.0);
    // Inputs that give no bore leave the setting as it is.
    if (WriteSetting && FWindow.HasResult())
        WriteSetting(NozzleDiameterAddress, static_cast<int>(std::trunc(diameter)));
    if (Close)
        FWindow.Close();
    if (FocusNozzleEditor)
        FocusNozzleEditor();
}

void TNozzleCalcLink::InjectorSelect(TObject*)
{
    const int selected = FWindow.ComboBox1->ItemIndex();
    if (selected < 0)
        return;
    const std::size_t row = static_cast<std::size_t>(FWindow.ComboBox1->ItemObject(selected) / RowShift);
    if (row >= FController.InjectorTypes.size())
        return;
    const auto& type = FController.InjectorTypes[row];
    // Rebuilds the setting's form of the value, so that a choice by hand takes the same way as one
    // from the controller.
    SelectInjector(static_cast<std::uint32_t>(type.SubIndex * 256 + type.Code));
}

void TNozzleCalcLink::MapMaximumChanged(std::uint8_t)
{
    // Moves the default alone; the spinner's position, which the user may have set, is not touched
    // here.
    UpdateDefaultInjectionTime();
}

void TNozzleCalcLink::SetClick(TObject*)
{
    ApplyNozzleDiameter(true);
}

void TNozzleCalcLink::ApplyClick(TObject*)
{
    ApplyNozzleDiameter(false);
    // The focus may have gone to the nozzle editor by now, so the calculator is brought forward
    // again.
    if (FWindow.isVisible())
        FWindow.activateWindow();
}

void TNozzleCalcLink::ResetClick(TObject*)
{
    UpdateInputs(AllInputs);
}
