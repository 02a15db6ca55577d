/*
 * Works out a gas nozzle diameter from the engine and injector inputs and shows it as a number or
 * marking, with a coloured bar against the injector's range. Each change of input ends in
 * Recalculate, which computes the result, fills the result box and calls ShowNozzleRange; that
 * decides what is visible, has the controls laid out and then sizes the bar. The power is kept in
 * FPower in Hp, apart from the spinner, so a value given by SetPower survives the spinner's
 * rounding and range. SetInjector supplies the correction factors, the upper limit and the nozzles
 * to choose from.
 */
#include "pages/TWndNozzleCalc.h"

#include "controller/InjectorCatalogue.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/VirtualKeys.h"

#include <QComboBox>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

using FormParts::Make;
using Vcl::Morvctrls::TSpinner;

// Null at start, and the constructor does not set it, so creating a form does not make it
// reachable through this pointer.
TWndNozzleCalc* WndNozzleCalc = nullptr;

namespace {

constexpr int ClientWidth = 540;
constexpr int ClientHeight = 480;
constexpr int Margin = 6;
constexpr int ButtonRow = 36;
// This is metric horsepower, 75 kgf m/s, not the mechanical one of about 0.7457 kW.
constexpr double KilowattPerHp = 0.73549875;
const double HpPerKilowatt = 1 / KilowattPerHp;
// Vertical units of the result area: result row, bar, scale, message row.
constexpr int ResultUnits = 15;
constexpr int BarUnits = 6;
constexpr int ScaleUnits = 4;
constexpr int MessageUnits = 9;
constexpr TColor InRange = 0x00AA00;
constexpr TColor OutOfRange = 0x0000FF;
// Texts: the tools menu's item of the calculator, words of the calculator's
// own and of other windows, settings' names and unit names.
constexpr int CalculatorMenuItem = 18;
constexpr std::int32_t InjectionModeText = 579, PowerText = 570, InjectionTimeText = 571, GasPressureText = 572,
                       TooSmallText = 573, TooBigText = 574, CalculateText = 575, ResetText = 576, ApplyText = 515,
                       CloseText = 19;
constexpr int Bar = 2, Milliseconds = 6, Millimetres = 7;

// The setting's number is scaled by 100 before packing: setting 9 is packed as 900.
constexpr std::int32_t SettingName(int Setting)
{
    return LanguageKeys::PackTag(9, Setting * 100, 5);
}

constexpr std::int32_t UnitName(int Unit)
{
    return LanguageKeys::PackTag(7, Unit, 1);
}

// Positions are whole numbers and the multiplier turns them into the shown value. The gas pressure
// spinner runs from 80 to 400 with 0.01, which is 0.80 to 4.00 bar.
TSpinner* Spinner(TComponent* Owner, TWinControl* Parent, const char* Name, int Min, int Max, int Position,
    const QString& Format, double Multiplier = 1.0)
{
    auto* spinner = Make<TSpinner>(Owner, Parent, Name);
    spinner->SetMin(Min);
    spinner->SetMax(Max);
    spinner->SetValueMultiplier(Multiplier);
    spinner->SetFormat(Format);
    spinner->SetPosition(Position);
    spinner->SetDefaultPosition(Position);
    return spinner;
}

// The order of the items matters, because the calculation and PowerUnit read the index and not the
// text. An empty list is left without a selection.
TComboBox* List(TComponent* Owner, TWinControl* Parent, const char* Name, std::initializer_list<const char*> Items)
{
    auto* list = Make<TComboBox>(Owner, Parent, Name);
    for (const char* item : Items)
        list->AddItem(QString::fromLatin1(item), 0);
    if (Items.size() > 0)
        list->SetItemIndex(0);
    return list;
}

TPanel* Plain(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* panel = Make<TPanel>(Owner, Parent, Name);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(QString());
    return panel;
}

// A negative font height gives the character height without the internal leading. Heights of zero
// or less, which a tiny panel can produce, are skipped, and so is a height already set.
void SetFontHeight(TControl* Control, int Height)
{
    if (Height > 0 && Control->Font()->Height() != -Height)
        Control->Font()->SetHeight(-Height);
}

} // namespace

// Creates the controls and wires the inputs that trigger a calculation. ComboBox1 and Button1 to
// Button3 get no handler here.
TWndNozzleCalc::TWndNozzleCalc(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("WndNozzleCalc"));
    SetCaption(QStringLiteral("Nozzle calculator"));
    SetTag(LanguageKeys::PackTag(5, CalculatorMenuItem, 2));
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-13);
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetConstraints({ 420, 380, 0, 0 });
    // The form is still hidden, so Qt holds the resize event back until it is shown. That matters
    // because resizeEvent uses panels and buttons that are created further down.
    resize(ClientWidth, ClientHeight);

    GridPanel1 = Plain(this, this, "GridPanel1");
    const char* names[] = { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8" };
    const char* captions[] = { "Injector", "Injection Mode", "Fuel", "Cylinders", "Power", "Max. Injection Time",
        "Absolute Gas Pressure", "Nozzle diameter" };
    // The names the settings give the inputs they fill, or texts of its own.
    const std::int32_t tags[] = { SettingName(9), InjectionModeText, SettingName(8), SettingName(1), PowerText,
        InjectionTimeText, GasPressureText, SettingName(11) };
    TLabel** labels[] = { &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8 };
    for (int i = 0; i < 8; ++i) {
        *labels[i] = Make<TLabel>(this, GridPanel1, names[i]);
        (*labels[i])->SetCaption(QString::fromLatin1(captions[i]));
        (*labels[i])->SetTag(tags[i]);
    }
    ComboBox1 = List(this, GridPanel1, "ComboBox1", {});
    ComboBox2 = List(this, GridPanel1, "ComboBox2", { "Sequential", "Semi-Sequential", "Full-Group" });
    ComboBox3 = List(this, GridPanel1, "ComboBox3", { "LPG", "CNG" });
    Spinner1 = Spinner(this, GridPanel1, "Spinner1", 1, 16, 4, QStringLiteral("0"));
    Spinner2 = Spinner(this, GridPanel1, "Spinner2", 25, 400, 100, QStringLiteral("0"));
    ComboBox4 = List(this, GridPanel1, "ComboBox4", { "Hp", "kW" });
    Spinner3 = Spinner(this, GridPanel1, "Spinner3", 10, 50, 20, QStringLiteral("0"));
    Label9 = Make<TLabel>(this, GridPanel1, "Label9");
    Label9->SetCaption(QStringLiteral("ms"));
    Label9->SetTag(UnitName(Milliseconds));
    Spinner4 = Spinner(this, GridPanel1, "Spinner4", 80, 400, 100, QStringLiteral("0.00"), 0.01);
    Label10 = Make<TLabel>(this, GridPanel1, "Label10");
    Label10->SetCaption(QStringLiteral("bar"));
    Label10->SetTag(UnitName(Bar));
    for (TSpinner* spinner : { Spinner1, Spinner2, Spinner3, Spinner4 })
        spinner->OnScroll = TScrollEvent(this, &TWndNozzleCalc::SpinnerScroll);
    for (TComboBox* list : { ComboBox2, ComboBox3, ComboBox4 })
        list->OnChange = TNotifyEvent(this, &TWndNozzleCalc::ComboBoxSelect);

    GridPanel4 = Plain(this, GridPanel1, "GridPanel4");
    Edit1 = Make<TEdit>(this, GridPanel4, "Edit1");
    Edit1->SetReadOnly(true);
    Edit1->SetAlignment(taCenter);
    Label11 = Make<TLabel>(this, GridPanel4, "Label11");
    Label11->SetCaption(QStringLiteral("mm"));
    Label11->SetTag(UnitName(Millimetres));
    GridPanel2 = Plain(this, GridPanel4, "GridPanel2");
    Panel1 = Make<TPanel>(this, GridPanel2, "Panel1");
    Panel1->SetCaption(QString());
    // Without this the panel could take its parent's background in place of the colour
    // ShowNozzleRange sets.
    Panel1->SetParentBackground(false);
    GridPanel3 = Plain(this, GridPanel2, "GridPanel3");
    Panel2 = Plain(this, GridPanel3, "Panel2");
    Panel2->SetAlignment(taLeftJustify);
    Panel3 = Plain(this, GridPanel3, "Panel3");
    Panel4 = Plain(this, GridPanel3, "Panel4");
    Panel4->SetAlignment(taRightJustify);
    Panel5 = Plain(this, GridPanel4, "Panel5");
    Label12 = Make<TLabel>(this, Panel5, "Label12");
    Label12->SetCaption(QStringLiteral("Too Small!"));
    Label12->SetTag(TooSmallText);
    Label13 = Make<TLabel>(this, Panel5, "Label13");
    Label13->SetCaption(QStringLiteral("Too Big!"));
    Label13->SetTag(TooBigText);
    for (TLabel* message : { Label12, Label13 }) {
        message->Font()->SetColor(clRed);
        message->SetAlignment(taCenter);
    }

    const char* buttonNames[] = { "Button1", "Button2", "Button3", "Button4" };
    const char* buttonCaptions[] = { "Calculate", "Apply", "Reset", "Close" };
    const std::int32_t buttonTags[] = { CalculateText, ApplyText, ResetText, CloseText };
    TButton** buttons[] = { &Button1, &Button2, &Button3, &Button4 };
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = Make<TButton>(this, this, buttonNames[i]);
        (*buttons[i])->SetCaption(QString::fromLatin1(buttonCaptions[i]));
        (*buttons[i])->SetTag(buttonTags[i]);
    }
    Button4->OnClick = TNotifyEvent(this, &TWndNozzleCalc::Button4Click);
    // Must come last: it reads the inputs and lays out every control created above.
    Recalculate();
}

// Renames the items in place, so the selected index and with it the calculation stay as they are.
// The shorter of list and texts sets the limit: two texts for the three modes leave the third item
// unchanged.
void TWndNozzleCalc::SetListTexts(const QStringList& Modes, const QStringList& Fuels, const QStringList& Units)
{
    for (const auto& [list, texts] :
        { std::pair{ ComboBox2, &Modes }, std::pair{ ComboBox3, &Fuels }, std::pair{ ComboBox4, &Units } })
        for (int item = 0; item < std::min(list->ItemCount(), static_cast<int>(texts->size())); ++item)
            list->ComboBox()->setItemText(item, texts->at(item));
}

// Changes the spinner's default position alone; the power in use stays. Adding 0.5 before the cast
// rounds positive values, so 110.4 becomes 110 and 110.5 becomes 111.
void TWndNozzleCalc::SetDefHorsePower(double Value)
{
    FDefPower = Value;
    Spinner2->SetDefaultPosition(static_cast<int>(Value + 0.5));
}

// No selection (-1) counts as Hp.
TWndNozzleCalc::TPowerUnit TWndNozzleCalc::PowerUnit() const
{
    return ComboBox4->ItemIndex() == 1 ? pu_kW : pu_Hp;
}

// Position 100 reads as 100 in Hp and as 73.5 in kW. Neither the position nor FPower changes, so
// switching units does not alter the result.
void TWndNozzleCalc::SetPowerUnit(TPowerUnit Unit)
{
    ComboBox4->SetItemIndex(Unit == pu_kW ? 1 : 0);
    // The position always counts Hp; the unit only changes what it shows.
    Spinner2->SetValueMultiplier(Unit == pu_kW ? KilowattPerHp : 1.0);
    Spinner2->SetFormat(Unit == pu_kW ? QStringLiteral("0.0") : QStringLiteral("0"));
}

double TWndNozzleCalc::PowerToHp(TPowerUnit Unit, double Value)
{
    return Unit == pu_kW ? Value * HpPerKilowatt : Value;
}

void TWndNozzleCalc::SetPower(TPowerUnit Unit, double Value)
{
    // The power counts as given; only the spinner keeps to its range.
    FPower = PowerToHp(Unit, Value);
    SetDefHorsePower(FDefPower);
    SetPowerUnit(Unit);
    // 60 kW is about 81.58 Hp, so the spinner goes to 82 while the calculation uses 81.58. A power
    // of 20 Hp shows as 25, the spinner's minimum, but counts as 20. Clamping comes before the
    // cast because converting a double beyond the range of int is undefined.
    Spinner2->SetPosition(static_cast<int>(std::clamp(FPower + 0.5, double(Spinner2->Min()), double(Spinner2->Max()))));
    Recalculate();
}

// Copies what it needs, so the injector record is not kept. Null clears the nozzles and sets both
// factors to 1, which leaves the plain formula. Catalogue diameters are in tenths of a millimetre:
// 25 becomes 2.5.
void TWndNozzleCalc::SetInjector(const InjectorCatalogue::TInjectorData* Injector)
{
    FNozzles.clear();
    FUpper = -0.0;
    FOverall = 1.0;
    FTime = 1.0;
    if (Injector) {
        FUpper = Injector->MaxDiameter * 0.1;
        FOverall = Injector->Overall;
        FTime = Injector->Time;
        for (int i = 0; i < Injector->NozzleCount; ++i) {
            const InjectorCatalogue::TNozzle& nozzle = Injector->Nozzles[i];
            FNozzles.push_back({ nozzle.Diameter * 0.1, QString::fromUtf8(nozzle.Marking), nozzle.Colour });
        }
    }
    Recalculate();
}

// Returns false and leaves Result untouched when a list has no selection or the cylinder count is
// zero, which would break the division below.
bool TWndNozzleCalc::ComputeNozzleDiameter(TNozzleProperty& Result) const
{
    const int mode = ComboBox2->ItemIndex();
    const int fuel = ComboBox3->ItemIndex();
    const int cylinders = Spinner1->Position();
    if (mode < 0 || fuel < 0 || cylinders == 0)
        return false;
    const double d = 1.0 / cylinders;
    const double t = Spinner3->Position();
    const double p = static_cast<double>(Spinner4->Value());
    const double power = FPower;
    // The mode's index is its weight: sequential (0) drops the term, full-group (2) gives 0.0016.
    // With four cylinders and 200 Hp that takes 0.25 * 100 * 0.0016 = 0.04 off the diameter.
    const double m = mode * 0.0008;
    const double f = fuel == 1 ? 0.2 : 0.0;
    // With 4 cylinders, 20 ms, 1.00 bar, 100 Hp, sequential LPG and factors of 1, the first
    // bracket is 0.39375 - 0.84 + 2.23125 = 1.785, the mode and pressure terms are 0 and the power
    // term is 0.25 * 75 * 0.035 = 0.65625. The sum is 2.44125. CNG would add 0.2.
    double D = ((1.575 * d - 0.042 * t + 2.23125) * FTime - d * (power - 100) * m - (p - 1) * 0.45
                   + d * (power - 25) * 0.035 + f)
        * FOverall;
    // Rounds to a tenth, with 0.1 as the least result: 2.44125 becomes floor(24.9125) * 0.1 = 2.4.
    D = std::floor(10 * std::max(D, 0.1) + 0.5) * 0.1;
    Result = { D, QString(), NoColour };
    // Takes the largest nozzle that does not exceed D, which relies on the nozzles being in
    // ascending order. With 1.8, 2.0 and 2.5 for D = 2.4 it ends on 2.0. If even the first is
    // larger, or there are none, the computed D stays, with no marking or colour. The 1e-9 absorbs
    // binary rounding, so an exact match is still accepted.
    for (const TNozzleProperty& nozzle : FNozzles) {
        if (nozzle.Diameter > D + 1e-9)
            break;
        Result = nozzle;
    }
    return true;
}

void TWndNozzleCalc::Recalculate()
{
    QString text;
    // A calculation that fails keeps the last result, but leaves none to apply.
    FHasResult = ComputeNozzleDiameter(FResult);
    if (FHasResult) {
        // With a lower limit above the upper one there is no usable range, and the nozzle's
        // marking is shown in place of its diameter.
        text = FLower <= FUpper ? QString::number(FResult.Diameter, 'f', 1) : FResult.Marking;
        Panel2->SetCaption(QString::number(FLower, 'f', 1));
        Panel4->SetCaption(QString::number(FUpper, 'f', 1));
    }
    // The box must be filled before ShowNozzleRange, which takes an empty text to mean that there
    // is nothing to show.
    if (Edit1->Text() != text)
        Edit1->SetText(text);
    ShowNozzleRange();
}

// Visibility comes first, because LayoutResultArea shares out the height by which panels are
// visible. The bar comes last, because its width depends on the bounds the layout has just set.
void TWndNozzleCalc::ShowNozzleRange()
{
    const double span = FUpper - FLower;
    const bool valid = span > 0;
    const bool empty = Edit1->Text().isEmpty();
    Panel5->SetVisible(valid || empty);
    GridPanel3->SetVisible(valid);
    Label12->SetVisible(FResult.Diameter < FLower);
    Label13->SetVisible(valid && FResult.Diameter > FUpper);
    GridPanel2->SetVisible(!empty);
    LayoutControls();
    if (valid) {
        // Panel4's right edge is the full scale. The lower limit falls at a quarter of it and the
        // upper at three quarters, matching the captions below the bar. With limits 0 and 3.0 and
        // a diameter of 2.4 the share is 2.4 * 0.5 / 3 + 0.25 = 0.65, about 195 of 300 pixels.
        const int scale = Panel4->Left() + Panel4->Width();
        // Equal limits give no span to divide by, so they are treated like a missing range.
        const int width = static_cast<int>(((FResult.Diameter - FLower) * 0.5 / span + 0.25) * scale);
        // At least 5 pixels stay visible for a diameter far below the range, and one far above it
        // fills the bar without running over.
        Panel1->SetBounds(0, 0, std::min(std::max(5, width), GridPanel2->Width()), Panel1->Height());
        const bool inside = FLower <= FResult.Diameter && FResult.Diameter <= FUpper;
        Panel1->SetColor(inside ? InRange : OutOfRange);
    } else {
        // Without a range the bar is a full-width patch in the nozzle's own colour.
        Panel1->SetBounds(0, 0, GridPanel2->Width(), Panel1->Height());
        Panel1->SetColor(FResult.Colour == NoColour ? clBtnFace : FResult.Colour);
    }
}

// Derives fonts and positions from GridPanel1's size, so that must be set first. At 540 by 438 the
// font is min(15, 39) = 15, a row is 39 high, inputs start at 222 and are 312 wide, and fields are
// min(35, 27) = 27 high.
void TWndNozzleCalc::LayoutControls()
{
    const int W = GridPanel1->Width();
    const int H = GridPanel1->Height();
    const int f = std::min(W / 36, H / 11);
    for (TControl* text :
        { static_cast<TControl*>(this), static_cast<TControl*>(Label12), static_cast<TControl*>(Label13) })
        SetFontHeight(text, f);
    // Eleven rows: seven inputs and four for the result.
    const int unit = H / 11;
    const int captionWidth = W * 2 / 5;
    const int inputLeft = captionWidth + Margin;
    const int inputWidth = W - inputLeft - Margin;
    const int suffixWidth = inputWidth / 3;
    const int fieldHeight = std::min(unit - 4, f + 12);
    TLabel* const labels[] = { Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8 };
    for (int row = 0; row < 8; ++row) {
        SetFontHeight(labels[row], f);
        labels[row]->SetBounds(Margin, row * unit + (unit - f - 4) / 2, captionWidth - Margin, f + 4);
    }
    // A short field leaves a third of the input width for the unit beside it: 312 - 104 - 6 = 202.
    const auto place = [&](TControl* Control, int Row, bool Short) {
        Control->SetBounds(inputLeft, Row * unit + (unit - fieldHeight) / 2,
            Short ? inputWidth - suffixWidth - Margin : inputWidth, fieldHeight);
    };
    place(ComboBox1, 0, false);
    place(ComboBox2, 1, false);
    place(ComboBox3, 2, false);
    place(Spinner1, 3, true);
    place(Spinner2, 4, true);
    place(Spinner3, 5, true);
    place(Spinner4, 6, true);
    const int suffixLeft = inputLeft + inputWidth - suffixWidth;
    ComboBox4->SetBounds(suffixLeft, 4 * unit + (unit - fieldHeight) / 2, suffixWidth, fieldHeight);
    Label9->SetBounds(suffixLeft, 5 * unit + (unit - f - 4) / 2, suffixWidth, f + 4);
    Label10->SetBounds(suffixLeft, 6 * unit + (unit - f - 4) / 2, suffixWidth, f + 4);
    // The result takes the rest of the height, including what the division by eleven dropped: 438
    // - 273 = 165.
    LayoutResultArea(inputLeft, 7 * unit, inputWidth, H - 7 * unit, W, H);
}

// Sizes the result by the tighter of width and height, then derives bar, scale and message from
// the same unit k. Hidden parts count as zero units, so the result row's share r grows from 15/34
// with everything shown to 15/21 with the bar alone.
void TWndNozzleCalc::LayoutResultArea(int Left, int Top, int Width, int Height, int W, int H)
{
    const bool range = FLower <= FUpper;
    Label11->SetVisible(range);
    const int scaleUnits = GridPanel3->Visible() ? ScaleUnits : 0;
    const int messageUnits = Panel5->Visible() ? MessageUnits : 0;
    const double r = double(ResultUnits) / (ResultUnits + BarUnits + scaleUnits + messageUnits);
    const double a = range ? W * 0.11 : W * 0.083;
    const double b = range ? H * r * 0.75 : H * r * 0.66;
    const double s = std::min(a, b);
    const double k = s / ResultUnits;
    SetFontHeight(Edit1, static_cast<int>(s));
    SetFontHeight(Label11, static_cast<int>(k * 8.75));
    GridPanel4->SetBounds(Left, Top, Width, Height);
    // The result box and the bar take two thirds beside "mm", or the whole
    // width without a range.
    const int resultWidth = range ? Width * 2 / 3 : Width;
    // Asked after the font has been set above, so that the box fits the new text size.
    const int resultHeight = std::min(Edit1->AutoHeight(), Height);
    Edit1->SetBounds(0, 0, resultWidth, resultHeight);
    Label11->SetBounds(resultWidth + Margin, (resultHeight - static_cast<int>(k * 8.75)) / 2,
        Width - resultWidth - Margin, static_cast<int>(k * 8.75) + 4);
    const int barHeight = static_cast<int>((BarUnits + scaleUnits) * k);
    GridPanel2->SetBounds(0, resultHeight, resultWidth, barHeight);
    const int scaleHeight = scaleUnits ? barHeight * 6 / 10 : 0;
    // The width is kept here; ShowNozzleRange sets it afterwards from the result.
    Panel1->SetBounds(0, 0, Panel1->Width(), barHeight - scaleHeight);
    GridPanel3->SetBounds(0, barHeight - scaleHeight, resultWidth, scaleHeight);
    Panel2->SetBounds(0, 0, resultWidth / 4, scaleHeight);
    Panel3->SetBounds(resultWidth / 4, 0, resultWidth / 2, scaleHeight);
    // Subtracting takes in the rounding remainder, so the right edge is exactly resultWidth: for
    // 210 it is 157 + 53. ShowNozzleRange measures the bar by that edge.
    Panel4->SetBounds(resultWidth * 3 / 4, 0, resultWidth - resultWidth * 3 / 4, scaleHeight);
    // A hidden bar gives its place to the message, which moves up below the result box.
    const int messageTop = resultHeight + (GridPanel2->Visible() ? barHeight : 0);
    Panel5->SetBounds(0, messageTop, Width, std::min(static_cast<int>(messageUnits * k) + 4, Height - messageTop));
    Label12->SetBounds(0, 0, Width, Panel5->Height());
    Label13->SetBounds(0, 0, Width, Panel5->Height());
}

void TWndNozzleCalc::resizeEvent(QResizeEvent* Event)
{
    TForm::resizeEvent(Event);
    const int width = Event->size().width();
    const int height = Event->size().height();
    GridPanel1->SetBounds(0, 0, width, height - ButtonRow - Margin);
    // Four buttons and five margins share the width: (540 - 30) / 4 = 127.
    const int buttonWidth = (width - 5 * Margin) / 4;
    TButton* const buttons[] = { Button1, Button2, Button3, Button4 };
    for (int i = 0; i < 4; ++i)
        buttons[i]->SetBounds(Margin + i * (buttonWidth + Margin), height - ButtonRow, buttonWidth, ButtonRow - Margin);
    // Calls this and not just LayoutControls, because the bar's width has to be scaled to the new
    // size as well.
    ShowNozzleRange();
}

void TWndNozzleCalc::DoShow()
{
    LayoutControls();
    TForm::DoShow();
}

void TWndNozzleCalc::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        // Clearing the key marks it as handled; the base class below is still called, with zero.
        Key = 0;
        Close();
    }
    TForm::KeyDown(Key, Shift);
}

// Waits for the end of a scroll, so intermediate steps do not recalculate. The cast requires that
// this handler is attached to spinners alone.
void TWndNozzleCalc::SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    if (Code != scEndScroll)
        return;
    auto* spinner = static_cast<TSpinner*>(Sender);
    spinner->SetPosition(Position);
    if (spinner == Spinner2)
        FPower = spinner->Position();
    Recalculate();
}

void TWndNozzleCalc::ComboBoxSelect(TObject* Sender)
{
    if (Sender == ComboBox4)
        SetPowerUnit(PowerUnit());
    Recalculate();
}

void TWndNozzleCalc::Button4Click(TObject*)
{
    Close();
}
