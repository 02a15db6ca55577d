/*
 * Makes the administration window on first demand, ties its controls to the model and the main
 * window, and passes the model's log lines into it. EnterAdminMode reveals the hidden controls and
 * then takes the same path as a click on the menu item, which leads through Create to Bind when
 * there is no window. FWindow is the state the rest depends on: it is null before the window is
 * made and again once it is destroyed. The methods that push values into the window test it first,
 * while the handlers of the window's own controls rely on it being set.
 */
#include "mainwindow/TServiceWindow.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "controls/TWykres3D.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmAdministracja.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TLabeledEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TSpeedButton.h"

TServiceWindow::TServiceWindow(TFrmGui& Gui, TSterownik& Model) : FGui(Gui), FModel(Model)
{
    FGui.menuAdministracja->OnClick = TNotifyEvent(this, &TServiceWindow::menuAdministracjaClick);
    FGui.ScopePage().Toolbar().spdbtnOscyloskopNoweOkno->SetVisible(false);
}

TServiceWindow::~TServiceWindow()
{
    // The window outlives this object (its owner frees it later) and the
    // model may already be gone: only the tie to the window is cut.
    QObject::disconnect(FWindowGone);
}

void TServiceWindow::Detach()
{
    // Only Bind installs a log handler, so without a window there is none to remove.
    if (FWindow)
        FModel.SetLogHandler({});
}

void TServiceWindow::EnterAdminMode()
{
    FGui.menuAdministracja->SetVisible(true);
    FGui.ScopePage().Toolbar().spdbtnOscyloskopNoweOkno->SetVisible(true);
    FGui.SwitchPanelViews().Settings().EnterAdminMode();
    FGui.edtInfoKMH->SetMax(AdminMaxSpeed);
    menuAdministracjaClick(FGui.menuAdministracja);
}

void TServiceWindow::menuAdministracjaClick(TObject*)
{
    if (!FWindow)
        Create();
    FGui.ShowChildWindow(FWindow, true, poDesigned, false);
}

void TServiceWindow::Create()
{
    FWindow = new TFrmAdministracja(&FGui);
    // Should the window go before the program closes, its log lines stop
    // with it.
    FWindowGone = QObject::connect(FWindow, &QObject::destroyed, [this] {
        // With the pointer cleared, the next click on the menu item builds and binds a new window.
        // The lambda captures this without a context object, so the connection does not end with
        // this object by itself; the destructor has to cut it.
        FWindow = nullptr;
        FModel.SetLogHandler({});
    });
    // Must follow the assignment of FWindow: Bind calls LogBoxClick at once, and that compares its
    // sender with the window's boxes through the pointer.
    Bind();
}

void TServiceWindow::Bind()
{
    TFrmAdministracja& w = *FWindow;
    w.FSterownik = &FModel;
    w.FScope = FGui.LiveViews().Scopes().Main();
    for (TCheckBox* box : { w.chbxLogujTransmisjeBiezaca, w.chbxLogujOBD, w.chbxLogujOnWire }) {
        box->OnClick = TNotifyEvent(this, &TServiceWindow::LogBoxClick);
        // The log says what the boxes show from the start.
        LogBoxClick(box);
    }
    for (TButton* button : { w.btnBootOn, w.btnBootOff, w.btnKasowanieHZS, w.btnResetSrednichKalibracji })
        button->OnClick = TNotifyEvent(this, &TServiceWindow::CommandClick);
    // The box takes over the current state before its handler is attached, so that showing the
    // state does not switch the view.
    TFrmAdministracja::SetCheckedSilently(w.chbxCisnienieABS, FGui.LiveViews().Texts().AbsolutePressure());
    w.chbxCisnienieABS->OnClick = TNotifyEvent(this, &TServiceWindow::AbsolutePressureClick);
    w.btnNadawanie->OnClick = TNotifyEvent(this, &TServiceWindow::ObdSupportClick);
    w.cbxObslugaObd->OnChange = TNotifyEvent(this, &TServiceWindow::HandlingChange);
    w.Button10->OnClick = TNotifyEvent(this, &TServiceWindow::ObdMapClick);
    w.Button9->OnClick = TNotifyEvent(this, &TServiceWindow::PanelInfoClick);
    w.CheckBox1->OnClick = TNotifyEvent(this, &TServiceWindow::IdleSliderClick);
    // Comes last, when the boxes have already told the model what to log.
    FModel.SetLogHandler(TControllerLogHandler(this, &TServiceWindow::OnLog));
}

void TServiceWindow::OnLog(const QString& Text, std::uint32_t Colour)
{
    if (FWindow)
        FWindow->AppendLogLine(Text, static_cast<TColor>(Colour));
}

void TServiceWindow::LogBoxClick(TObject* Sender)
{
    // The sender alone decides which option changes. The last branch takes whatever is not one of
    // the first two boxes, so a box added to the loop in Bind needs a branch of its own here.
    auto* box = static_cast<TCheckBox*>(Sender);
    if (box == FWindow->chbxLogujTransmisjeBiezaca)
        FModel.SetLogLiveValues(box->Checked());
    else if (box == FWindow->chbxLogujOBD)
        FModel.Obd().SetLogLiveValues(box->Checked());
    else
        FModel.SetLogOnWireEcho(box->Checked());
}

void TServiceWindow::CommandClick(TObject* Sender)
{
    // As in LogBoxClick, the last branch has no test: of the four buttons that Bind ties to this
    // handler, btnResetSrednichKalibracji is the one that reaches it.
    if (Sender == FWindow->btnBootOn)
        FModel.SendBootOn();
    else if (Sender == FWindow->btnBootOff)
        FModel.SendBootOff();
    else if (Sender == FWindow->btnKasowanieHZS)
        FModel.SendEraseChangeHistory();
    else
        FModel.RequestAveragesReset();
}

void TServiceWindow::IdleSliderClick(TObject* Sender)
{
    // Bind puts this handler into the box's OnClick, so the window's own method has to be called
    // from here, before the state is read.
    FWindow->CheckBox1Click(Sender);
    const bool on = FWindow->CheckBox1->State() == cbChecked;
    // Changes the bit of value 8 and keeps the other options: 5 becomes 13 when switched on, and
    // 13 becomes 5 when switched off. The chart is redrawn afterwards, as the bit decides whether
    // it shows the slider.
    FModel.ServiceOptions = static_cast<std::uint8_t>(
        on ? FModel.ServiceOptions | IdleSliderBit : FModel.ServiceOptions & ~IdleSliderBit);
    FGui.MapChart().Chart()->update();
}

void TServiceWindow::AbsolutePressureClick(TObject* Sender)
{
    FGui.OnWlaczWylaczCisnienieABS(Sender);
}

void TServiceWindow::ShowAbsolutePressure(bool On)
{
    // The silent setter is used because the box's OnClick leads back to OnWlaczWylaczCisnienieABS;
    // an ordinary change here could switch the view a second time.
    if (FWindow)
        TFrmAdministracja::SetCheckedSilently(FWindow->chbxCisnienieABS, On);
}

void TServiceWindow::HandlingChange(TObject*)
{
    // The index is negative while no item is selected. What is passed on is the number attached to
    // the item, not its place in the list, so the order of the items is free.
    const int index = FWindow->cbxObslugaObd->ItemIndex();
    if (index >= 0)
        FGui.ObdHandling().Set(static_cast<int>(FWindow->cbxObslugaObd->ItemObject(index)));
}

void TServiceWindow::ObdSupportClick(TObject*)
{
    FModel.Obd().RequestSupportInfo();
    FModel.Obd().RequestPidSelection();
}

void TServiceWindow::ObdMapClick(TObject*)
{
    FGui.PageViews().SetPageTabVisible(FGui.tbsMapaOBD, true);
}

void TServiceWindow::PanelInfoClick(TObject*)
{
    FGui.SwitchPanelViews().ReadSwitchPanelInfo(true);
}

void TServiceWindow::ShowNoReadouts()
{
    // Blanks the LabeledEdit fields, which show the controller's readouts. The other fields that
    // ShowCalibration fills hold figures of the run and keep their last text.
    if (FWindow)
        for (TLabeledEdit* readout : FWindow->LabeledEdit)
            readout->SetText(QStringLiteral("-"));
}

void TServiceWindow::ShowCalibration()
{
    // A hidden window is not kept up to date, so after it is shown again it has its old figures
    // until the next call.
    if (!FWindow || !FWindow->isVisible())
        return;
    const TKalibracja& run = FModel.Calibration;
    const auto& readouts = FModel.CalibrationReadout;
    static const QString Times = QStringLiteral("0.0000000"), Factors = QStringLiteral("0.00"),
                         Corrections = QStringLiteral("0.00000");
    // One row ties a field to its value and number format. Format is a reference, so the strings
    // must outlive the table, which the statics do. A table multiplier of 125 is shown as 1.25.
    const struct {
        TLabeledEdit* Edit;
        double Value;
        const QString& Format;
    } fields[] = {
        // The table multiplier is kept in hundredths, as its setting holds it.
        { FWindow->MnoznikMorv, run.DisplayTableMultiplier * 0.01, Factors },
        { FWindow->wolneObrotyOdniesienieSrednia, run.DisplayReferenceTime, Times },
        { FWindow->kwo_arytm_cwb, run.DisplayCurrentTime, Times },
        { FWindow->kwo_wykl_cwb, run.DisplayAverageTime, Times },
        { FWindow->DeltaCzasowWtryskuBenzyny, run.DisplayDelta, Times },
        { FWindow->MnoznikOdDeltyCzasowWtryskuBenzyny, run.DisplayMultiplier, Factors },
        { FWindow->ZmianaIleKrok, run.DisplayStep, Factors },
        { FWindow->LabeledEdit[0], readouts[0], Factors },
        { FWindow->LabeledEdit[1], readouts[1], Factors },
        { FWindow->LabeledEdit[2], readouts[2], Corrections },
        { FWindow->LabeledEdit[3], readouts[3], Corrections },
        { FWindow->LabeledEdit[4], readouts[4], Factors },
    };
    for (const auto& field : fields)
        field.Edit->SetText(SysUtils::FormatFloat(field.Format, field.Value));
}

void TServiceWindow::RefreshPressureOptions()
{
    if (FWindow)
        FWindow->RefreshPressureOptions();
}
