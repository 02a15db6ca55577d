/*
 * Shows one of two lambda inputs as an air-fuel ratio by rewriting the scale, offset and unit of
 * its live value. Load fills the stored choice and points, ShowAfrSettings copies them into the
 * window, and ApplyAfrScale reads them back through AfrInputMode and GetAfrPoints. While a window
 * is bound its controls count, not the stored fields, so a change to the fields must be shown
 * there before ApplyAfrScale runs. Edits take effect at once, but reach the stored fields only
 * when ShowWindow ends with OK.
 */
#include "mainwindow/TAfrDisplay.h"

#include "controller/TSterownik.h"
#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Vcl::Morvctrls::TSpinner;

namespace {

// Volts per count of a lambda input.
constexpr double VoltsPerCount = 0.005;
constexpr int VoltUnit = 5;
constexpr int NoUnit = 0;
constexpr int InputCount = 3;
constexpr int Lambda1Value = 7;

} // namespace

TAfrDisplay::TAfrDisplay(TSterownik& Controller, const std::array<TMenuItem*, 3>& InputItems)
    : FController(Controller)
    , FInputItems(InputItems)
{
    for (TMenuItem* item : FInputItems)
        item->OnClick = TNotifyEvent(this, &TAfrDisplay::InputItemClick);
}

void TAfrDisplay::BindWindow(TFrmUstawieniaAFR& Window)
{
    FWindow = &Window;
    // Filled before the handlers are attached, so a first binding cannot run EditChange with only
    // some of the points set.
    ShowAfrSettings();
    FWindow->MyComboBox1->OnChange = TNotifyEvent(this, &TAfrDisplay::EditChange);
    for (TSpinner* point : { FWindow->Spinner1, FWindow->Spinner2, FWindow->Spinner3, FWindow->Spinner4 })
        point->OnChange = TNotifyEvent(this, &TAfrDisplay::EditChange);
    for (TSpinner* calculator : { FWindow->Spinner5, FWindow->Spinner6 })
        calculator->OnChange = TNotifyEvent(this, &TAfrDisplay::CalculatorChange);
    FWindow->btnDomyslne->OnClick = TNotifyEvent(this, &TAfrDisplay::DefaultsClick);
    ShowAfrMode();
}

int TAfrDisplay::AfrInputMode() const
{
    return FWindow ? FWindow->MyComboBox1->ItemIndex() : FInput;
}

TAfr TAfrDisplay::GetAfrPoints() const
{
    if (!FWindow)
        return FStored;
    // The first two spinners hold the voltages and the last two the ratios, in the field order U1,
    // U2, AFR1, AFR2.
    return { static_cast<double>(FWindow->Spinner1->Value()), static_cast<double>(FWindow->Spinner2->Value()),
        static_cast<double>(FWindow->Spinner3->Value()), static_cast<double>(FWindow->Spinner4->Value()) };
}

void TAfrDisplay::Load(TOpcjeProgramuRejestr& Store)
{
    // Key 28 counts only while flag 29 is set; a missing or false flag means no input, whatever
    // number is stored.
    const int input
        = Store.ReadBoolDef(QStringLiteral("29"), false) ? Store.ReadIntegerDef(QStringLiteral("28"), 0) : 0;
    // A stored 3 or -1 becomes 0, which keeps FInput a valid index of the menu items.
    FInput = input >= 0 && input < InputCount ? input : 0;
    const TAfr defaults;
    // The keys alternate between voltage and ratio: 43 and 45 are U1 and U2, 44 and 46 are AFR1
    // and AFR2. Save must use the same pairing.
    FStored = TAfr{ Store.ReadFloatDef(QStringLiteral("43"), defaults.U1),
        Store.ReadFloatDef(QStringLiteral("45"), defaults.U2), Store.ReadFloatDef(QStringLiteral("44"), defaults.AFR1),
        Store.ReadFloatDef(QStringLiteral("46"), defaults.AFR2) }
                  .Sanitised();
    ShowAfrSettings();
    ApplyAfrScale();
}

void TAfrDisplay::Save(TOpcjeProgramuRejestr& Store) const
{
    Store.WriteInteger(QStringLiteral("28"), FInput);
    Store.WriteBool(QStringLiteral("29"), FInput != 0);
    Store.WriteFloat(QStringLiteral("43"), FStored.U1);
    Store.WriteFloat(QStringLiteral("45"), FStored.U2);
    Store.WriteFloat(QStringLiteral("44"), FStored.AFR1);
    Store.WriteFloat(QStringLiteral("46"), FStored.AFR2);
}

void TAfrDisplay::ShowWindow(TModulJezyka& Language)
{
    if (!FWindow)
        return;
    Language.TranslateForm(FWindow);
    ShowAfrSettings();
    ShowAfrMode();
    if (Dialogs().ShowModal(FWindow) == mrOk)
        ReadAfrSettings();
    else
        ShowAfrSettings();
    // Needed after a cancel too: edits made while the window was open have already changed the
    // live values.
    ApplyAfrScale();
}

void TAfrDisplay::ShowAfrSettings()
{
    if (!FWindow)
        return;
    FWindow->MyComboBox1->SetItemIndex(FInput);
    FWindow->Spinner1->SetValue(FStored.U1);
    FWindow->Spinner2->SetValue(FStored.U2);
    FWindow->Spinner3->SetValue(FStored.AFR1);
    FWindow->Spinner4->SetValue(FStored.AFR2);
}

void TAfrDisplay::ReadAfrSettings()
{
    // A combo box without a selection gives a negative index, which is stored as 0.
    FInput = std::max(0, AfrInputMode());
    FStored = GetAfrPoints();
}

void TAfrDisplay::UpdateAfrCalculator()
{
    if (!FWindow)
        return;
    // Points that give no line leave the calculator at slope 1 and offset 0, so it shows the
    // voltage itself.
    const TAfr::TLine line = GetAfrPoints().Line().value_or(TAfr::TLine{ 1.0, 0.0 });
    FWindow->Label7->SetCaption(QString::asprintf("AFR = U [V] * %2.2f %+2.2f", line.Slope, line.Offset));
    // Both calculator spinners share one position, a step being 0.01 V. With slope 2 and offset
    // 10, position 250 stands for 2.50 V and for 250 * 0.02 + 10 = 15.
    FWindow->Spinner6->SetValueMultiplier(line.Slope * 0.01);
    FWindow->Spinner6->SetValueOffset(line.Offset);
    FWindow->Spinner6->SetPosition(FWindow->Spinner5->Position());
}

void TAfrDisplay::ShowAfrMode()
{
    UpdateAfrCalculator();
    const int input = AfrInputMode();
    for (int item = 0; item < InputCount; ++item)
        FInputItems[item]->SetChecked(item == input);
}

void TAfrDisplay::ApplyAfrScale()
{
    const std::optional<TAfr::TLine> line = GetAfrPoints().Line();
    const int input = AfrInputMode();
    for (int lambda = 1; lambda <= 2; ++lambda) {
        TParametrBiezacy& value = FController.LiveValues[Lambda1Value + lambda - 1];
        // Both inputs go back to volts first, so the one that read as AFR before loses that scale
        // when the choice moves.
        value.Scale = VoltsPerCount;
        value.Offset = 0;
        value.UnitIndex = VoltUnit;
        if (line && input == lambda) {
            // With slope 2 and offset 10 the scale is 0.01 and the offset 1000 counts. An input of
            // 2.5 V is 500 counts, and (500 + 1000) * 0.01 gives 15, the same as 2 * 2.5 + 10.
            const double scale = line->Slope * VoltsPerCount;
            // The offset in counts of the input, rounded to a whole count.
            const double offset = line->Offset / scale;
            // Keeps the cast below within range. A flat line has scale 0, so the division gives
            // infinity or NaN; both fail this test and the input stays in volts.
            if (std::abs(offset) < std::numeric_limits<std::int32_t>::max() / 2) {
                value.Scale = scale;
                value.Offset = static_cast<std::int32_t>(std::trunc(offset + 0.5));
                value.UnitIndex = NoUnit;
            }
        }
        value.Unit = FController.UnitText(value.UnitIndex);
    }
    // The menu marks and the calculator are brought up to date before the listener hears of the
    // change.
    ShowAfrMode();
    if (Applied)
        Applied();
}

void TAfrDisplay::InputItemClick(TObject* Sender)
{
    // The position in the array is the choice itself, so the items must be passed in the order
    // off, lambda 1, lambda 2.
    FInput = static_cast<int>(std::find(FInputItems.begin(), FInputItems.end(), Sender) - FInputItems.begin());
    // Must come before ApplyAfrScale, which would otherwise read the old choice from a bound
    // window.
    ShowAfrSettings();
    ApplyAfrScale();
}

void TAfrDisplay::EditChange(TObject*)
{
    ApplyAfrScale();
}

void TAfrDisplay::CalculatorChange(TObject* Sender)
{
    // Each follows the other, the other's handler detached meanwhile.
    TSpinner* other = Sender == FWindow->Spinner5 ? FWindow->Spinner6 : FWindow->Spinner5;
    const TNotifyEvent handler = other->OnChange;
    other->OnChange = TNotifyEvent();
    // The position is copied, not the value: the same position reads as volts on one spinner and
    // as AFR on the other.
    other->SetPosition(static_cast<TSpinner*>(Sender)->Position());
    other->OnChange = handler;
}

void TAfrDisplay::DefaultsClick(TObject*)
{
    // Only the controls take the defaults; the stored points stay as they are, so leaving the
    // window without OK brings them back.
    const TAfr defaults;
    FWindow->Spinner1->SetValue(defaults.U1);
    FWindow->Spinner2->SetValue(defaults.U2);
    FWindow->Spinner3->SetValue(defaults.AFR1);
    FWindow->Spinner4->SetValue(defaults.AFR2);
    ApplyAfrScale();
}
