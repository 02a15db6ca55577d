/*
 * Connects the injector window and the main window's injection-time panels to the controller
 * model. The constructor builds a panel for each of eight cylinders, and later updates only hide
 * or show them. A click on a gas name or on the injector picture ends in ToggleCylinderFlag, which
 * writes the model and redraws the panels and icons from it. The check boxes run the injector
 * test, and the bank panels choose a cylinder's bank. Cylinders count from 0 in the code, but from
 * 1 in the tags of check boxes and gas names.
 */
#include "mainwindow/TGasInjectorView.h"

#include "controller/TSterownik.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingsPanel.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TWindowUpdateLock.h"

using Vcl::Morvctrls::TKontrolkaCW;
using Vcl::Morvctrls::TKontrolkaPB;

namespace {

// Panels exist for all eight cylinders whatever the controller has; CylinderCount() gives the
// number in use.
constexpr int Cylinders = 8;
constexpr int PanelHeight = 19;
// A TColor holds blue in its high byte and red in its low one: 14540287 is 0xDDDDFF, a pale red.
constexpr TColor PetrolColour = 14540287, GasColour = 15921375;
constexpr TColor BankColour = 0x8000;
// The icons: cylinder switched off for good, injector off, injector on.
constexpr int IconOff = 0, IconInjectorOff = 1, IconInjectorOn = 2;
constexpr int IconWidth = 27, IconHeight = 44;
constexpr int FlagsUnavailable = 5;
// Bit 5 of live byte 9 marks the gas names.
constexpr int MarkByte = 9, MarkBit = 0x20;

} // namespace

TGasInjectorView::TGasInjectorView(TFrmGui& Gui)
    : FGui(Gui)
    , FWindow(new TFrmWtryskiwaczGazowy(&Gui))
    , FIcons(std::make_unique<TCustomImageList>(nullptr))
{
    FIcons->SetSize(IconWidth, IconHeight);
    // The order of the files must match IconOff, IconInjectorOff and IconInjectorOn, which index
    // this list.
    for (const char* name : { ":/injectors/icon0.png", ":/injectors/icon1.png", ":/injectors/icon2.png" })
        FIcons->Add(QImage(QString::fromLatin1(name)));
    for (TImage* picture : { FWindow->img4Wtryski, FWindow->img6Wtryskow, FWindow->img8Wtryskow }) {
        picture->OnMouseMove = TMouseMoveEvent(this, &TGasInjectorView::PictureMouseMove);
        picture->OnMouseDown = TMouseEvent(this, &TGasInjectorView::PictureMouseDown);
    }
    for (int n = 0; n < Cylinders; ++n) {
        FWindow->pnlBank1WG[n]->OnClick = TNotifyEvent(this, &TGasInjectorView::BankPanelClick);
        FWindow->pnlBank2WG[n]->OnClick = TNotifyEvent(this, &TGasInjectorView::BankPanelClick);
    }
    // Building the panels reads the form's controller and adds to its live views, so both must
    // exist before this object is made.
    for (int n = 0; n < Cylinders; ++n)
        CreateInjectionTimePanel(n);
}

TGasInjectorView::~TGasInjectorView() = default;

void TGasInjectorView::CreateInjectionTimePanel(int Cylinder)
{
    const TSterownik& model = *FGui.Controller();
    auto* panel = new TKontrolkaCW(&FGui);
    panel->SetName(QStringLiteral("pnlCzasWtrysku%1").arg(Cylinder + 1));
    panel->SetParent(FGui.pnlCzasWtrysku);
    // The panel already has its parent and so counts itself: in an empty container the first gets
    // top 19 and the second 38. Each new panel thus starts below the earlier ones, and alTop then
    // stacks them in cylinder order.
    panel->SetBounds(0, FGui.pnlCzasWtrysku->ControlCount() * PanelHeight, FGui.pnlCzasWtrysku->Width(), PanelHeight);
    panel->SetAlign(alTop);
    panel->CheckBox()->SetTag(Cylinder + 1);
    panel->CheckBox()->OnClick = TNotifyEvent(this, &TGasInjectorView::CheckBoxClick);
    // Petrol and gas ids alternate from 13: cylinder 0 has 13 and 14, cylinder 7 has 27 and 28.
    // UpdateIndicators relies on the same formula for the names.
    const int ids[] = { 13 + 2 * Cylinder, 14 + 2 * Cylinder };
    const TColor colours[] = { PetrolColour, GasColour };
    TKontrolkaPB* bars[] = { panel->Bar1(), panel->Bar2() };
    for (int i = 0; i < 2; ++i) {
        const TParametrBiezacy* value = model.GetLiveValue(ids[i]);
        bars[i]->SetVisible(value && value->Visible);
        bars[i]->ShowBar(false);
        bars[i]->SetValueText(QStringLiteral("0"));
        bars[i]->ValuePanel()->SetParentBackground(false);
        bars[i]->ValuePanel()->SetColor(colours[i]);
        bars[i]->ValuePanel()->SetAlignment(taCenter);
    }
    // The times join the live values' panels under their ids: the values'
    // texts and the trace bars reach them with the others.
    for (int i = 0; i < 2; ++i) {
        bars[i]->SetTag(ids[i]);
        FGui.LiveViews().Panels().Add(bars[i]);
    }
    panel->Bar2()->NamePanel()->SetTag(Cylinder + 1);
    panel->Bar2()->NamePanel()->OnMouseUp = TMouseEvent(this, &TGasInjectorView::GasNameMouseUp);
    FPanels.push_back(panel);
}

bool TGasInjectorView::Connected() const
{
    return FGui.Controller()->Identified();
}

bool TGasInjectorView::Editable() const
{
    // While the program waits for a controller the model takes the edit,
    // refuses it and names it.
    return Connected() || FGui.Controller()->WaitsForController();
}

TWriteName TGasInjectorView::Name() const
{
    // This caption goes to the model with each flag or bank write as the name of the edit.
    return TWriteName(FWindow->Panel2->Caption().trimmed());
}

bool TGasInjectorView::Busy() const
{
    return FGui.FirmwareMode() || FGui.ConnectingMode() || FGui.Controller()->Calibration.Calibrating;
}

int TGasInjectorView::CylinderCount() const
{
    return FGui.Controller()->ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs];
}

void TGasInjectorView::UpdateIndicators()
{
    const TSterownik& model = *FGui.Controller();
    const TModulJezyka& language = *FGui.LanguageModule();
    const bool marked = model.LiveRecord[MarkByte] & MarkBit;
    int top = 0;
    for (int n = 0; n < static_cast<int>(FPanels.size()); ++n) {
        TKontrolkaCW* panel = FPanels[n];
        panel->Bar1()->NamePanel()->SetCaption(language.GetLiveParamShortName(13 + 2 * n));
        panel->Bar2()->NamePanel()->SetCaption(language.GetLiveParamShortName(14 + 2 * n));
        // A hidden panel keeps its place for when it is shown.
        if (!panel->Visible())
            panel->SetBounds(panel->Left(), top, panel->Width(), panel->Height());
        // The running top is read back from the panel, since the layout places the visible ones.
        // With two visible panels of height 19 above it, a hidden third one waits at 38 and keeps
        // its order when shown.
        top = panel->Top();
        // Set without raising the click, which would send an injector test for a state just read
        // from the model.
        panel->SetCheckedSilently(model.IsInjectorOn(n));
        panel->SetCylinderState(model.GetCylinderFlag(n), marked);
        panel->SetVisible(model.HasInjectorOutput(n));
        // Uses the visibility set in the line above, so the two must stay in this order.
        panel->CheckBox()->SetEnabled(FCheckBoxesEnabled && panel->Visible());
        top += panel->Height();
    }
}

void TGasInjectorView::RefreshInjectorIndicators()
{
    UpdateIndicators();
    RefreshInjectorIcons();
    FGui.LiveViews().Readings().Lay(false);
}

void TGasInjectorView::EnableInjectorCheckBoxes(bool Enable)
{
    // Kept for the panels the next settings show.
    FCheckBoxesEnabled = Enable;
    for (TKontrolkaCW* panel : FPanels)
        panel->CheckBox()->SetEnabled(Enable && panel->Visible());
    FGui.LiveViews().Readings().EnableInjectorBoxes(Enable);
}

void TGasInjectorView::CheckBoxClick(TObject* Sender)
{
    auto* box = static_cast<TCheckBox*>(Sender);
    if (!Connected() || Busy()) {
        // The box has already changed when its click arrives, so a refused click turns it back.
        // The handler is detached meanwhile, because SetChecked would raise OnClick and enter this
        // method again. A busy program does this without a message.
        const TNotifyEvent onClick = box->OnClick;
        box->OnClick = nullptr;
        box->SetChecked(!box->Checked());
        box->OnClick = onClick;
        if (!Connected())
            FGui.ShowNotConnected(nullptr);
        return;
    }
    FGui.Controller()->InjectorTest(box->Tag() - 1, box->Checked());
    FGui.LiveViews().Readings().Lay(false);
}

// Returns 1 when the change was handed to the model and 0 when it was turned away here. A 1 does
// not mean that the model accepted it, since a model waiting for a controller refuses the edit.
int TGasInjectorView::ToggleCylinderFlag(int Cylinder)
{
    if (!Editable()) {
        FGui.ShowNotConnected(nullptr);
        return 0;
    }
    if (Busy())
        return 0;
    TSterownik& model = *FGui.Controller();
    if (!model.Capabilities().HasCylinderFlags()) {
        Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetMessageText(FlagsUnavailable),
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    // The new value is the opposite of the model's flag, not of what is displayed. The refresh
    // reads the model again, so a refused edit leaves the display unchanged.
    SetCylinderFlagAndRefresh(Cylinder, !model.GetCylinderFlag(Cylinder));
    // The picture too answers the click, as the panels do.
    RefreshInjectorIndicators();
    return 1;
}

void TGasInjectorView::SetCylinderFlagAndRefresh(int Cylinder, bool Value)
{
    FGui.Controller()->SetCylinderFlag(Cylinder, Value, Name());
    FGui.UpdateSettingWarnings();
}

void TGasInjectorView::GasNameMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    ToggleCylinderFlag(static_cast<TControl*>(Sender)->Tag() - 1);
}

void TGasInjectorView::RefreshInjectorIcons()
{
    TWindowUpdateLock lock(FWindow);
    // A count of 0 draws nothing.
    for (int n = CylinderCount() - 1; n >= 0; --n)
        DrawInjectorIcon(n);
}

void TGasInjectorView::DrawInjectorIcon(int Cylinder)
{
    const TSterownik& model = *FGui.Controller();
    // The flag goes before the injector's state: a flagged cylinder shows IconOff even while its
    // injector is on.
    const int icon = model.GetCylinderFlag(Cylinder) ? IconOff
        : model.IsInjectorOn(Cylinder)               ? IconInjectorOn
                                                     : IconInjectorOff;
    FWindow->DrawIcon(FWindow->PictureFor(CylinderCount()), Cylinder, FIcons->Image(icon));
}

void TGasInjectorView::PictureMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    const int hit = TFrmWtryskiwaczGazowy::HitTestInjectorPicture(static_cast<TImage*>(Sender), X, Y);
    // Only cylinders in use get the hand: with a count of 4 these are hits 0 to 3.
    // PictureMouseDown applies the same limits to the click.
    static_cast<TImage*>(Sender)->setCursor(
        hit >= 0 && hit < CylinderCount() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TGasInjectorView::PictureMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    // Without a controller a click on the picture does nothing, while one on a gas name goes
    // straight to ToggleCylinderFlag and gets its message.
    if (!Editable() || FGui.Controller()->Calibration.Calibrating || Button != mbLeft)
        return;
    const int hit = TFrmWtryskiwaczGazowy::HitTestInjectorPicture(static_cast<TImage*>(Sender), X, Y);
    if (hit >= 0 && hit < CylinderCount())
        ToggleCylinderFlag(hit);
}

void TGasInjectorView::SetPanelHints(const QString& GasTime, const QString& Injector)
{
    for (TKontrolkaCW* panel : FPanels) {
        panel->Bar2()->NamePanel()->SetHint(GasTime);
        panel->SetCheckBoxHint(Injector);
    }
}

void TGasInjectorView::LabelInjectorPanels()
{
    for (int n = 0; n < Cylinders; ++n) {
        FWindow->pnlBank1WG[n]->SetCaption(QString::number(n + 1));
        FWindow->pnlBank2WG[n]->SetCaption(QString::number(n + 1));
    }
    ShowInjectorBanks();
}

void TGasInjectorView::ShowInjectorBanks()
{
    const int count = CylinderCount();
    for (int n = 0; n < Cylinders; ++n) {
        FWindow->pnlBank1WG[n]->SetVisible(n < count);
        FWindow->pnlBank2WG[n]->SetVisible(n < count);
        // Only paints the bank the model holds; with Write false nothing is sent back.
        ShowCylinderBank(n, FGui.Controller()->GetCylinderBank(n), false);
    }
}

void TGasInjectorView::ShowCylinderBank(int Cylinder, int Bank, bool Write)
{
    // The read that ends a connect shows the controller's banks too.
    if (Write && (FGui.FirmwareMode() || FGui.ConnectingMode()))
        return;
    // Bank 1 gives 2 and bank 2 gives 1. Any other bank gives 0, for which the lambda below
    // returns null, so no panel is coloured.
    const int other = Bank == 1 ? 2 : Bank == 2 ? 1 : 0;
    const auto panel = [this, Cylinder](int AnyBank) -> TPanel* {
        if (Cylinder < 0 || Cylinder >= Cylinders)
            return nullptr;
        return AnyBank == 1 ? FWindow->pnlBank1WG[Cylinder] : AnyBank == 2 ? FWindow->pnlBank2WG[Cylinder] : nullptr;
    };
    if (TPanel* chosen = panel(Bank))
        chosen->SetColor(BankColour);
    if (TPanel* left = panel(other))
        left->SetColor(clBtnFace);
    if (Write)
        FGui.Controller()->SetCylinderBank(Cylinder, Bank, Name());
}

void TGasInjectorView::BankPanelClick(TObject* Sender)
{
    // An archive is left alone without a message, so this test comes before the one for a
    // connection.
    if (FGui.Controller()->ArchiveMode())
        return;
    if (!Editable()) {
        FGui.ShowNotConnected(FWindow);
        return;
    }
    // The tag holds both bank and cylinder: 13 is bank 1, cylinder 2, and 24 is bank 2, cylinder
    // 3.
    const int tag = static_cast<TControl*>(Sender)->Tag();
    if (tag >= 11 && tag <= 19)
        ShowCylinderBank(tag - 11, 1, true);
    else if (tag >= 21)
        ShowCylinderBank(tag - 21, 2, true);
}

void TGasInjectorView::OpenWindow()
{
    FWindow->ShowBanks(FGui.Controller()->Capabilities().HasSecondBank());
    // The picture for the current count is chosen and its icons drawn before the window is shown,
    // so it opens with the model's present state.
    FWindow->ShowInjectorPicture(CylinderCount());
    RefreshInjectorIcons();
    FGui.ShowChildWindow(FWindow, true, poOwnerFormCenter, true);
    LabelInjectorPanels();
}
