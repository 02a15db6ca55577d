// The calibration as the main window shows it: the options window before a
// start, the running state of the calibration panel, the calibration's
// messages and questions, and the stop.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "controls/TWykres3D.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TTextRun.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "pages/wizard/TCreatorPageCalibration.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"

#include <QStringList>

namespace {

const QString MessageCaption = QStringLiteral("PELM VUSK");
// Text group of the calibration's messages. OnCalibrationFailed and OnCalibrationQuestion pack it
// with a key into a tag, while the other texts here come through Text() from groups 10 and 11.
constexpr int CalibrationTexts = 18;
constexpr int EngineTypeWithoutPressureControl = 2;
// Settings address read after a successful calibration. A value other than zero selects the other
// success message and keeps the program from moving on to another page.
constexpr int ControlAlgorithmAddress = 63;
// The operating-state log's events of a calibration's end.
constexpr int CalibrationSucceeded = 11, CalibrationStopped = 12;
// Adaptation by maps; its value names the map tab to open after a calibration.
constexpr std::size_t AdaptationAddress = 184;

// Owner and Parent are separate on purpose: the owner decides how long the control lives, the
// parent decides where it is shown. All controls of the panel have the form as owner, so nothing
// here is deleted by hand.
template <class T>
T* Child(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* control = new T(Owner);
    control->SetName(QString::fromLatin1(Name));
    control->SetParent(Parent);
    return control;
}

// A control across its parent below the ones made before it.
template <class T>
T* Row(TComponent* Owner, TWinControl* Parent, const char* Name, int Height)
{
    T* control = Child<T>(Owner, Parent, Name);
    // Controls aligned to the top stack in the order of their top edges. Child has already set the
    // parent, so the count includes the new control: the first row starts at 100, the second at
    // 200. With rows at most 40 high, a new one always begins below those before it.
    control->SetBounds(0, Parent->ControlCount() * 100, 200, Height);
    control->Margins()->SetMargins(12, 8, 12, 0);
    control->SetAlignWithMargins(true);
    control->SetAlign(alTop);
    return control;
}

// Turns injectors 1, 3 and 4 into "1, 3, 4". An empty list gives an empty string.
template <class TList>
QString InjectorList(const TList& Injectors)
{
    QStringList numbers;
    for (const auto injector : Injectors)
        numbers << QString::number(injector);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

// Must run before the other calibration methods, which use the controls and windows made here
// without checking for null. The message timer has to exist already, since only its handler is set
// here.
void TFrmGui::BuildCalibrationPanel()
{
    Panel47 = Child<TPanel>(this, tbsKalibracja, "Panel47");
    Panel47->SetAlign(alClient);
    Panel47->SetBevelOuter(bvNone);
    Panel47->SetShowCaption(false);
    // The step, both progress bars, the editors and the buttons stand one
    // below the other across the panel, on the calibration page and on the
    // wizard's narrower step alike; the scope takes what is left.
    pnlNazwaEtapu = Row<TPanel>(this, Panel47, "pnlNazwaEtapu", 28);
    pnlNazwaEtapu->SetCaption(QString());
    pbarAutoKalibracja = Row<TProgressBar>(this, Panel47, "pbarAutoKalibracja", 18);
    pbarKalibracjaKrok = Row<TProgressBar>(this, Panel47, "pbarKalibracjaKrok", 18);
    GridPanel20 = Row<TPanel>(this, Panel47, "GridPanel20", 40);
    GridPanel20->SetBevelOuter(bvNone);
    GridPanel20->SetShowCaption(false);
    auto* buttons = Row<TPanel>(this, Panel47, "pnlKalibracjaStartStop", 32);
    buttons->SetBevelOuter(bvNone);
    buttons->SetShowCaption(false);
    // The start and stop buttons have the same bounds in the same row, so only one of them may be
    // visible at a time. They are built in the idle state, start shown and stop hidden and
    // disabled; SetCalibrationRunning swaps them afterwards.
    btnStartKalibracja = Child<TButton>(this, buttons, "btnStartKalibracja");
    btnStartKalibracja->SetTag(78);
    btnStartKalibracja->SetCaption(QStringLiteral("Начать калибровку"));
    btnStartKalibracja->SetBounds(0, 0, 200, 32);
    btnStartKalibracja->OnClick = TNotifyEvent(this, &TFrmGui::btnStartKalibracjaClick);
    btnStopKalibracja = Child<TButton>(this, buttons, "btnStopKalibracja");
    btnStopKalibracja->SetTag(112);
    btnStopKalibracja->SetCaption(QStringLiteral("Остановить калибровку"));
    btnStopKalibracja->SetBounds(0, 0, 200, 32);
    btnStopKalibracja->SetVisible(false);
    btnStopKalibracja->SetEnabled(false);
    btnStopKalibracja->OnClick = TNotifyEvent(this, &TFrmGui::btnStopKalibracjaClick);
    // Both take one place; the page's font grows with the window.
    TTextRun::Keep({ btnStartKalibracja }, 0);
    TTextRun::Keep({ btnStopKalibracja }, 0);

    FrmKalibracjaStart = new TFrmKalibracjaStart(this);
    FrmKalibracjaPomijanie = new TFrmKalibracjaPomijanie(this);
    // The three buttons share one handler, which tells them apart by comparing Sender with each
    // button.
    for (TButton* button : { FrmKalibracjaPomijanie->btnZamknijOkno, FrmKalibracjaPomijanie->btnKontynuuj,
             FrmKalibracjaPomijanie->btnPrzerwijKalibracje })
        button->OnClick = TNotifyEvent(this, &TFrmGui::CalibrationMessageButtonClick);
    tmrKalibracjaKomunikatyPrzyciski->SetOnTimer(TNotifyEvent(this, &TFrmGui::tmrKalibracjaKomunikatyPrzyciskiTimer));
    FrmWgrywanieUstawienPostep = new TFrmWgrywanieUstawienPostep(this);
}

// Only opens the options window; the running state is not set here.
void TFrmGui::btnStartKalibracjaClick(TObject*)
{
    // Asked only of an identified controller with errors or warnings counted. Yes erases them and
    // goes on, No goes on with them in place, Cancel gives up the start.
    if (FController->Identified() && (FErrorCount != 0 || FWarningCount != 0)) {
        const int answer = Dialogs().MessageBox(this, Text(11, 74), MessageCaption, MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            FController->SendEraseErrors();
    }
    ShowCalibrationPage();
    FrmKalibracjaStart->Memo1->SetText(Text(10, 12));
    FrmKalibracjaStart->ShowEngineSpeed();
    ShowChildWindow(FrmKalibracjaStart, true, poOwnerFormCenter, true);
    FWizardCalibration = false;
}

// The panel can stand on its own page or on the wizard's step, so its present parent tells which
// page to open. FWizardPages is tested first because it may be null.
void TFrmGui::ShowCalibrationPage()
{
    // A calibration started from the wizard runs on the wizard's step.
    if (FWizardPages && Panel47->Parent() == FWizardPages->Calibration) {
        ShowWizardPage(TWizardNavigator::CalibrationPage, 0);
        FPageViews->ActivatePageDespiteLock(tbsWizard);
    } else
        FPageViews->ActivatePageDespiteLock(tbsKalibracja);
}

// Switches the whole window between the running and the idle state. Success matters only when
// Running is false: a stop or a failure passes false, which returns the focus to the start button,
// and a success passes true, which offers the focus to the wizard's Next.
void TFrmGui::SetCalibrationRunning(bool Running, bool Success)
{
    FCalibrationRunning = Running;
    GridPanel20->SetEnabled(!Running);
    FGasInjectors->EnableInjectorCheckBoxes(!Running);
    // No way off the calibration's page while it runs.
    for (Vcl::Morvctrls::TMyButton* button :
        { FPageViews->Previous(), FPageViews->Back(), FPageViews->Next(), FWizardView->Back() })
        button->SetEnabled(!Running);
    if (Running) {
        btnStartKalibracja->SetEnabled(false);
        btnStartKalibracja->SetVisible(false);
        btnStopKalibracja->SetEnabled(true);
        btnStopKalibracja->SetVisible(true);
        // Focus can go only to a control that is visible and enabled, so the button is shown first
        // and CanFocus is asked before the focus moves. It may still refuse, for example when its
        // page is not the one on show.
        if (btnStopKalibracja->CanFocus())
            btnStopKalibracja->SetFocus();
        ShowCalibrationPage();
    } else {
        // Sent at every end, also when the model itself reported the success or the failure.
        FController->StopCalibration();
        pnlNazwaEtapu->SetCaption(QString());
        pbarAutoKalibracja->SetPosition(pbarAutoKalibracja->Min());
        pbarKalibracjaKrok->SetPosition(pbarKalibracjaKrok->Min());
        btnStartKalibracja->SetVisible(true);
        btnStartKalibracja->SetEnabled(true);
        btnStopKalibracja->SetVisible(false);
        btnStopKalibracja->SetEnabled(false);
        if (!Success && btnStartKalibracja->CanFocus())
            btnStartKalibracja->SetFocus();
    }
    // The wizard's Next follows whether a calibration runs.
    FWizard->Show(FWizard->Page(), 0);
    // Looked at only after the wizard has been refreshed. The loop above enabled Next without
    // conditions, and the refresh may have disabled or hidden it again.
    Vcl::Morvctrls::TMyButton* next = FWizardView->Next();
    if (!Running && Success && next->isVisible() && next->isEnabled())
        next->setFocus();
    menuSterownik->SetEnabled(!Running);
    ReportVisiblePanels();
}

// Serves both the stop button of the panel and the abort button of the message window, so either
// way asks the same question and ends in the same state.
void TFrmGui::btnStopKalibracjaClick(TObject*)
{
    // The question belongs to the message window when that is open; owned by the main window it
    // could come up behind it.
    TWinControl* owner = FrmKalibracjaPomijanie->isVisible() ? static_cast<TWinControl*>(FrmKalibracjaPomijanie)
                                                             : static_cast<TWinControl*>(this);
    if (Dialogs().MessageBox(owner, Text(11, 12), MessageCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // The calibration may have ended while the question was open: its result
    // stays on the screen then.
    if (!FController->Calibration.Calibrating)
        return;
    SetCalibrationRunning(false, false);
    FOperatingLog->Add(CalibrationStopped);
    FCalibrationQuestion = -1;
    FrmKalibracjaPomijanie->Close();
}

// One window serves questions, failures and the success. If it already shows the same kind, only a
// changed text is replaced, so a repeated report neither reopens it nor sets its kind anew.
void TFrmGui::ShowCalibrationMessage(int Kind, const QString& MessageText)
{
    TFrmKalibracjaPomijanie& window = *FrmKalibracjaPomijanie;
    window.Font()->SetStyle(TFontStyles{ fsBold });
    if (window.isVisible() && window.MessageKind == Kind) {
        if (window.rchedtKomunikat->Text() != MessageText)
            window.rchedtKomunikat->SetText(MessageText);
    } else {
        // The kind and the text change together while painting is off, so the window never shows
        // the old text with the new kind.
        window.setUpdatesEnabled(false);
        window.SetMessageKind(Kind);
        window.rchedtKomunikat->SetText(MessageText);
        window.setUpdatesEnabled(true);
        ShowChildWindow(&window, true, poOwnerFormCenter, true);
    }
    window.activateWindow();
}

void TFrmGui::CalibrationMessageButtonClick(TObject* Sender)
{
    TFrmKalibracjaPomijanie& window = *FrmKalibracjaPomijanie;
    if (Sender == window.btnZamknijOkno) {
        // Closes the window only; the calibration is neither confirmed nor stopped.
        window.Close();
    } else if (Sender == window.btnKontynuuj) {
        // Both buttons stay disabled until the timer fires, so a quick second click cannot confirm
        // the next question unread or send the same answer twice.
        window.btnKontynuuj->SetEnabled(false);
        window.btnPrzerwijKalibracje->SetEnabled(false);
        tmrKalibracjaKomunikatyPrzyciski->SetEnabled(true);
        // Questions 0 to 5 come in two runs of three with the same answers: 0 and 3 confirm with
        // 0, 1 and 4 with 1, 2 and 5 with 2. With -1 no question is open and nothing is sent.
        if (FCalibrationQuestion >= 0 && FCalibrationQuestion <= 5)
            FController->ConfirmCalibrationPrompt(FCalibrationQuestion % 3 == 1 ? 1
                    : FCalibrationQuestion % 3 == 2                             ? 2
                                                                                : 0);
    } else if (Sender == window.btnPrzerwijKalibracje) {
        btnStopKalibracjaClick(Sender);
    }
}

void TFrmGui::tmrKalibracjaKomunikatyPrzyciskiTimer(TObject*)
{
    // Makes the timer fire once for each press of the continue button; otherwise it would keep
    // repeating.
    tmrKalibracjaKomunikatyPrzyciski->SetEnabled(false);
    FrmKalibracjaPomijanie->btnKontynuuj->SetEnabled(true);
    FrmKalibracjaPomijanie->btnPrzerwijKalibracje->SetEnabled(true);
}

void TFrmGui::ApplyPressureControlMode(int Mode)
{
    // A refresh that keeps the engine type leaves the user's choice alone.
    const bool locked = Mode == EngineTypeWithoutPressureControl;
    // A negative stored mode means none has been applied yet, so the first call always sets the
    // box. Later only a change into or out of mode 2 does: going from 0 to 1 keeps the user's
    // tick, from 1 to 2 ticks and locks the box, from 2 to 1 clears and unlocks it.
    if (FPressureControlMode >= 0 && locked == (FPressureControlMode == EngineTypeWithoutPressureControl)) {
        FPressureControlMode = Mode;
        return;
    }
    FPressureControlMode = Mode;
    FrmKalibracjaStart->chbxBezKontroliCisnienia->SetChecked(locked);
    FrmKalibracjaStart->chbxBezKontroliCisnienia->SetEnabled(!locked);
}

// Builds the message from the end code before the panel is set idle, because that step calls
// StopCalibration on the same model the code and the cylinder are read from.
void TFrmGui::OnCalibrationFailed()
{
    FOperatingLog->Add(CalibrationStopped);
    const TKalibracja& calibration = FController->Calibration;
    pnlNazwaEtapu->SetCaption(QString());
    const auto text
        = [this](int Key) { return FLanguageModule->GetTagText(LanguageKeys::PackTag(CalibrationTexts, Key, 3)); };
    QString message;
    switch (const int reason = calibration.EndCode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        // The text key is one above the code: code 0 takes text 1, code 10 takes text 11.
        message = text(reason + 1);
        break;
    case 11:
        // A cylinder number above zero is added to the text, as in "text : 3". Zero or less means
        // no cylinder is named, and another text is used instead.
        message = calibration.FailedCylinder > 0
            ? QStringLiteral("%1 : %2").arg(text(19)).arg(calibration.FailedCylinder)
            : text(21);
        break;
    case 12:
        message = text(20);
        if (calibration.FailedCylinder > 0)
            message += QStringLiteral(": %1").arg(calibration.FailedCylinder);
        break;
    case 13:
        message = text(5) + QStringLiteral(" : ") + InjectorList(calibration.Results.FailedInjectors);
        break;
    default:
        break;
    }
    // The panel goes idle before the message opens. This step can move the focus to the start
    // button, and the message window, activated last, then comes to the front.
    SetCalibrationRunning(false, false);
    // No question is open any more, so the continue button can send no answer.
    FCalibrationQuestion = -1;
    ShowCalibrationMessage(TFrmKalibracjaPomijanie::mkFailure, message);
}

void TFrmGui::OnCalibrationSucceeded()
{
    MapChart().Chart()->BuildDefaultMultiplierCurve();
    FOperatingLog->Add(CalibrationSucceeded);
    // Told before SetCalibrationRunning, which redraws the wizard's page and then decides from
    // Next's state whether it gets the focus.
    FWizard->CalibrationSucceeded();
    SetCalibrationRunning(false, true);
    FCalibrationQuestion = -1;
    if (FController->Settings[ControlAlgorithmAddress] != 0) {
        ShowCalibrationMessage(TFrmKalibracjaPomijanie::mkSuccess, Text(11, 23));
        return;
    }
    ShowCalibrationMessage(TFrmKalibracjaPomijanie::mkSuccess, Text(11, 11));
    // In the wizard the user stays on the step and goes on with Next, so the page is changed only
    // outside it.
    if (!IsPageActive(tbsWizard))
        ShowPageAfterCalibration();
}

void TFrmGui::ShowPageAfterCalibration()
{
    const std::uint8_t adaptation = FController->Settings[AdaptationAddress];
    // Without a visible map page, or with adaptation 0, there is no map to open and the advanced
    // driving page is shown.
    if (!tbsMapa->TabVisible() || adaptation == 0) {
        ActivatePage(tbsTrybZaawansowany);
        return;
    }
    // Adaptation 1 opens the table, 2 the OBD tab, any other value the corrections. A hidden tab
    // is replaced by the corrections; if those are hidden too, the map page opens with its tab
    // unchanged.
    TTabSheet* tab = adaptation == 1 ? tbsMapaTabela : adaptation == 2 ? tbsMapaOBD : tbsMapaKorekty;
    if (!tab->TabVisible())
        tab = tbsMapaKorekty;
    ActivatePage(tbsMapa);
    if (!tab->TabVisible())
        return;
    MapChart().ShowTab(tab);
}

void TFrmGui::OnCalibrationProgress()
{
    const TKalibracja& calibration = FController->Calibration;
    QString stage;
    // An unknown group leaves the stage empty, which clears the caption. Group 3 also counts its
    // parts, for example "(2/5)".
    switch (calibration.StageGroup) {
    case 1:
        stage = Text(10, 55);
        break;
    case 2:
        stage = Text(10, 56);
        break;
    case 3:
        stage = QStringLiteral("%1 (%2/%3)")
                    .arg(Text(10, 57))
                    .arg(calibration.IdleSubStage)
                    .arg(calibration.IdleSubStageCount);
        break;
    default:
        break;
    }
    // A zero is not passed on, so the overall bar keeps its last position until a real value
    // arrives.
    if (calibration.OverallProgress != 0)
        pbarAutoKalibracja->SetPosition(calibration.OverallProgress);
    // The range comes before the position, since a progress bar limits its position to the range
    // it has at that moment.
    pbarKalibracjaKrok->SetMin(0);
    pbarKalibracjaKrok->SetMax(calibration.ProgressMax);
    pbarKalibracjaKrok->SetPosition(calibration.ProgressPosition);
    if (pnlNazwaEtapu->Caption() != stage)
        pnlNazwaEtapu->SetCaption(stage);
}

void TFrmGui::OnCalibrationQuestion()
{
    const int reason = FController->Calibration.ConditionCode;
    // Codes outside 0 to 5 mean that no question is pending, so one still open is withdrawn.
    if (reason < 0 || reason > 5) {
        FCalibrationQuestion = -1;
        if (FrmKalibracjaPomijanie->isVisible())
            FrmKalibracjaPomijanie->Close();
        return;
    }
    // Remembered for the continue button, which derives its answer from this code. The text key is
    // 12 plus the code, so codes 0 to 5 use texts 12 to 17.
    FCalibrationQuestion = reason;
    ShowCalibrationMessage(TFrmKalibracjaPomijanie::mkQuestion,
        FLanguageModule->GetTagText(LanguageKeys::PackTag(CalibrationTexts, 12 + reason, 3)));
}

void TFrmGui::OnArchiveUploadStarted()
{
    // Clears what an earlier upload left in the bar, which then counts in blocks of the archive.
    FrmWgrywanieUstawienPostep->pbarWgrywanie->SetPosition(0);
    FrmWgrywanieUstawienPostep->pbarWgrywanie->SetMax(FController->Archives().GetUploadBlockCount());
    ShowChildWindow(FrmWgrywanieUstawienPostep, true, poOwnerFormCenter, true);
}
