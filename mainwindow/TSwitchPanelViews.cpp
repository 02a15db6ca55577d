/*
 * Builds the parts that show the switch panel and the gas level, joins them by callbacks, and
 * hands the main window's live frames and controller events on to them. A live frame refreshes the
 * status picture and the reading before it drives the panel. A block from the panel fills the
 * panel's page and then has the status picture chosen again; a settings block also goes to the
 * settings dialog. The parts do not know one another's owner: what one needs from another goes
 * through the callbacks set in the constructor.
 */
#include "mainwindow/TSwitchPanelViews.h"

#include "controller/SwitchPanelBlock.h"
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TScopeCursorReadout.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TSwitchPanelDrive.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "mainwindow/TWizardNavigator.h"
#include "pages/FormParts.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TRGBSwitchForm.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"

#include <QKeySequence>
#include <QTimer>

namespace {

constexpr unsigned VersionFrom = 63;
constexpr int LevelSensorWizardPage = 6;
constexpr int IgnitionWarning = 95;
constexpr int PanelWriteLost = 910;
constexpr std::uint32_t LedPanelVersion = 767;
constexpr int PanelStage = 11;

} // namespace

TSwitchPanelViews::TSwitchPanelViews(TFrmGui& Gui) : FGui(Gui)
{
    // The controller and the language module are dereferenced during construction, so both must
    // exist before this object is made.
    TSterownik& model = *FGui.Controller();
    FStatus
        = std::make_unique<TSwitchPanelStatus>(&FGui, FGui.pnlBocznyWarstwa1, model, FClassic, FGui.SwitchPanelImages(),
            TSwitchPanelStatus::TActions{ .SwitchFuel = [this] { FGui.RequestFuelSwitch(); },
                .OpenSettings = [this] { FGasLevel->Show(1); },
                .LayoutChanged = [this] { FGui.RequestLayout(); } });
    // The callbacks name FSettings and FDrive, which are still null here. They read the members
    // when called, not when built, so the window must not be shown or its tabs switched before the
    // constructor has made both.
    FGasLevel = std::make_unique<TGasLevelWindow>(&FGui, model, *FGui.LanguageModule(), FLeds,
        TGasLevelWindow::THost{ .ShowWindow =
                                    [this] {
                                        FSettings->Form().Translate(FGui.LanguageModule());
                                        FGui.ShowChildWindow(FGasLevel->Window(), true, poDesigned, true);
                                        // OnLiveFrame leaves the reading alone while the readout
                                        // holds, so the readout is applied again once the window
                                        // is up.
                                        FGui.ScopePage().Readout().Reapply();
                                    },
            .WriteSetting
            = [this](int Address, int Value, const TWriteName& Name) { FGui.WriteSettingValue(Address, Value, Name); },
            .DigitalPanelShown = [this] { FGui.HandlePageShown(FGui.tbsCentralkaCyfrowa); },
            .PollingChanged = [this] { UpdateLevelSensorPolling(FGasLevel->Window()->isVisible()); },
            .PanelsChanged = [this] { ReportVisiblePanels(); },
            .SettingsTabShown =
                [this] {
                    TSterownik& controller = *FGui.Controller();
                    // Only a digital panel whose switch has reply loss is read here. The read is
                    // forced while nothing has been answered yet; otherwise FDrive decides with
                    // Force false.
                    if (controller.Switch().HasSwitchPanelReplyLoss() && controller.Switch().IsDigitalPanelActive())
                        ReadSwitchPanelInfo(controller.SwitchPanel().Answered == 0);
                    FDrive->ShowPreviewLevelOnPanel(true, true);
                },
            .Closed =
                [this] {
                    FGui.Controller()->SetRepeatTimer(false);
                    // The close handler runs while the window still shows.
                    UpdateLevelSensorPolling(false);
                } });
    // The window is the context of the delayed call below, so a message still waiting is dropped
    // if the window is destroyed first.
    FDrive = std::make_unique<TSwitchPanelDrive>(model,
        TSwitchPanelDrive::THost{ .SettingsShown = [this] { return FGasLevel->SettingsShown(); },
            .SensorShown = [this] { return FGasLevel->SensorShown(); },
            .PreviewLevel = [this] { return FSettings->Form().GetPreviewLevel(); },
            .DigitalPanelInUse = [this] { return FGui.ProgramOptions().DigitalSwitchPanel; },
            .ErrorIndicator = [this] { return FGui.ProgramOptions().ErrorIndicator; },
            // Said after the model has finished with the lost reply: a
            // message box inside its reception would run the line under it.
            .WriteLost = [this] { QTimer::singleShot(0, FGasLevel->Window(), [this] { ReportWriteLost(); }); } });
    FDrive->Bind();
    // Takes the window, the drive and the status picture by reference, so it is made after all
    // three. As the last member declared it is also destroyed before them.
    FSettings = std::make_unique<TSwitchPanelSettings>(FGui, *FGasLevel, *FDrive, *FStatus);
    FPage = std::make_unique<TSwitchPanelPage>(&FGui, FGui.tbsCentralkaCyfrowa, model, *FGui.LanguageModule());
    FPage->Button9->OnClick = TNotifyEvent(this, &TSwitchPanelViews::Button9Click);
    FPage->btnCzytajInfoCentralki->OnClick = TNotifyEvent(this, &TSwitchPanelViews::btnCzytajInfoCentralkiClick);
    FGasLevel->Window()->Button2->OnClick = TNotifyEvent(&FGui, &TFrmGui::menuTestCentralkiClick);
    FGasLevel->Window()->Button1->OnClick = TNotifyEvent(&FGui, &TFrmGui::menuTestBeeperaClick);

    menuRejestrOstatniegoTankowania = FormParts::MenuItem(&FGui, FGui.menuWidok, "menuRejestrOstatniegoTankowania",
        QStringLiteral("Запись последней заправки"), 80);
    menuRejestrOstatniegoTankowania->OnClick
        = TNotifyEvent(this, &TSwitchPanelViews::menuRejestrOstatniegoTankowaniaClick);
    menuPokazUkryjCentralke = FormParts::MenuItem(&FGui, FGui.menuWidok, "menuPokazUkryjCentralke",
        QStringLiteral("Показать / скрыть переключатель"), 81);
    menuPokazUkryjCentralke->SetShortCut(Qt::Key_F3);
    menuPokazUkryjCentralke->OnClick = TNotifyEvent(this, &TSwitchPanelViews::menuPokazUkryjCentralkeClick);
    FGui.tmrKomunikatRIRUDAZ->SetOnTimer(TNotifyEvent(this, &TSwitchPanelViews::tmrKomunikatRIRUDAZTimer));
    // Needs FStatus, and leaves the first picture to be drawn whatever level and fuel it is asked
    // for.
    ResetDisplayState();
}

TSwitchPanelViews::~TSwitchPanelViews() = default;

void TSwitchPanelViews::Translate()
{
    FSettings->Form().Translate(FGui.LanguageModule());
    FGasLevel->TranslateTabs();
}

void TSwitchPanelViews::OnLiveFrame()
{
    FStatus->Update();
    // While the user browses a recording the window reads the cursor's record.
    if (!FGui.ScopePage().Readout().Holds())
        FGasLevel->ShowReading();
    // The mode serves twice: any value but 0 turns driving on, and the value itself goes along as
    // the second argument.
    const std::uint8_t mode = FDrive->LiveFrameMode();
    FDrive->DriveSwitchPanel(mode != 0, mode);
}

void TSwitchPanelViews::OnControllerEvent(TControllerEvent Code)
{
    switch (Code) {
    // A failed or newer archive refreshes the log just as a loaded one does, so the list is
    // brought up to date in each case.
    case ceArchiveLoaded:
    case ceArchiveInvalid:
    case ceArchiveNewerLayout:
    case ceRefuelLogRead:
        FGasLevel->RefreshRefuelLog();
        break;
    case ceSettingsRead:
    case ceArchiveSettings1:
        // Whether there is a digital panel is known from the settings, so the page's tab appears
        // or goes with each reading of them, from the controller or from an archive.
        FGui.PageViews().SetPageTabVisible(FGui.tbsCentralkaCyfrowa, FGui.Controller()->Switch().HasDigitalPanel());
        FGasLevel->ShowValidation();
        break;
    case ceGasLevelSettingsWritten:
        // A write of the thresholds confirms each of them: this stays cheap.
        FGasLevel->ShowValidation();
        break;
    case cePanelState:
        OnInfoBlock();
        break;
    case cePanelData:
        OnSettingsBlock();
        break;
    default:
        break;
    }
}

void TSwitchPanelViews::OnInfoBlock()
{
    FPage->ShowInfo();
    FGui.ShowSwitchPanelSerial(false);
    FGui.Controller()->SetConnectStage(PanelStage);
    RefreshStatus();
}

// Works out the panel's type from its block and passes it on. The name stays "-" and the count 0
// unless the block is valid and both kind and version fit; the version is handed to the dialog
// even when they do not.
void TSwitchPanelViews::OnSettingsBlock()
{
    TSterownik& model = *FGui.Controller();
    const auto byte = [&model](unsigned Offset) { return SwitchPanelBlockByte(model, Offset); };
    const bool valid = SwitchPanelBlockValid(model);
    QString name = QStringLiteral("-");
    int counted = 0;
    std::uint32_t version = 0;
    if (valid) {
        const TSwitchPanelRecord& record = model.GetSwitchPanelRecord();
        // A first word of 0xFFFF adds nothing to the kind: Kind 1 with 0xFFFF stays 1, while Kind
        // 1 with a word of 1 makes 2.
        const int kind = record.Kind + (record.Words[0] == 0xFFFF ? 0 : record.Words[0]);
        // Three bytes, the highest first: 0, 2, 255 make 767, which is not yet enough for LED, and
        // 0, 3, 0 make 768, which is.
        version = byte(VersionFrom) << 16 | byte(VersionFrom + 1) << 8 | byte(VersionFrom + 2);
        if (kind == 1 && version > LedPanelVersion) {
            name = QStringLiteral("LED");
            counted = 1;
        } else if (kind == 2 && version > 0) {
            name = QStringLiteral("RGB");
            counted = 2;
        }
    } else {
        // Only an invalid block clears the serial number; a valid one leaves the caption as it is.
        FGui.infoCentralkiNumerSeryjny->SetCaption(QString());
    }
    FSettings->OnSettingsBlock(counted, version);
    FPage->ShowSettings(valid, name);
    FGasLevel->Window()->UpdateLayout();
    ReportVisiblePanels();
    // The status picture wears the block's colours: new colours redraw it
    // even when level and fuel stay.
    FStatus->ForgetPicture();
    RefreshStatus();
}

void TSwitchPanelViews::SetStatusShown(bool Shown)
{
    FStatus->Show(Shown, true);
}

void TSwitchPanelViews::RefreshStatus()
{
    // Height is 0 while the panel is hidden, so this passes the present visibility back and only
    // the choice of picture is renewed.
    FStatus->Show(FStatus->Height() > 0, true);
}

void TSwitchPanelViews::ReportVisiblePanels()
{
    FDrive->ReportVisiblePanels();
}

void TSwitchPanelViews::ReadSwitchPanelInfo(bool Force)
{
    FDrive->ReadSwitchPanelInfo(Force);
}

// The repeat timer stops whether the buttons go on or off. Layout and report come after the
// closing, so they work with the window as it then stands.
void TSwitchPanelViews::EnableButtons(bool Enabled)
{
    FGui.Controller()->StopRepeatTimer();
    FPage->Button9->SetEnabled(Enabled);
    FPage->btnCzytajInfoCentralki->SetEnabled(Enabled);
    if (!Enabled)
        FGasLevel->Window()->Close();
    FGasLevel->Window()->UpdateLayout();
    ReportVisiblePanels();
}

void TSwitchPanelViews::ResetDisplayState()
{
    // The same 0xFFFF that OnSettingsBlock counts as no addition to the kind.
    FGui.Controller()->SwitchPanel().Records[1].Words[0] = 0xFFFF;
    FStatus->ForgetPicture();
}

// Either place alone keeps the data coming: closing the gas-level window while the wizard stands
// on its page 6 leaves the request on. The caller passes the window's state because isVisible is
// still true inside its close handler.
void TSwitchPanelViews::UpdateLevelSensorPolling(bool GasLevelShown)
{
    const bool wizardLevelPage = FGui.IsPageActive(FGui.tbsWizard) && FGui.Wizard().Page() == LevelSensorWizardPage;
    FGui.Controller()->SetGaugeDataRequest(GasLevelShown || wizardLevelPage);
}

void TSwitchPanelViews::menuRejestrOstatniegoTankowaniaClick(TObject*)
{
    FGasLevel->Show(0);
}

void TSwitchPanelViews::menuPokazUkryjCentralkeClick(TObject*)
{
    if (!FGui.RequireControllerOnline())
        return;
    // Turns the present state round; without Pick the picture is not chosen anew.
    FStatus->Show(FStatus->Height() == 0, false);
}

void TSwitchPanelViews::Button9Click(TObject*)
{
    FGasLevel->Show(1);
}

void TSwitchPanelViews::btnCzytajInfoCentralkiClick(TObject*)
{
    // The button forces the read, even when the panel has answered before.
    if (FGui.RequireConnection())
        ReadSwitchPanelInfo(true);
}

void TSwitchPanelViews::ReportWriteLost()
{
    // This runs later, from the event loop, and the window may have been closed by then, so its
    // visibility is tested here to find the owner of the message.
    QWidget* owner = FGasLevel->Window()->isVisible() ? static_cast<QWidget*>(FGasLevel->Window()) : &FGui;
    Dialogs().MessageBox(owner, FGui.LanguageModule()->GetMessageText(PanelWriteLost), QStringLiteral("PELM VUSK"),
        MB_OK | MB_ICONWARNING);
}

void TSwitchPanelViews::tmrKomunikatRIRUDAZTimer(TObject*)
{
    // Switched off before the message: the box runs its own event loop, in which further ticks
    // would open more boxes over the first.
    FGui.tmrKomunikatRIRUDAZ->SetEnabled(false);
    Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetMessageText(IgnitionWarning), QStringLiteral("PELM VUSK"),
        MB_OK | MB_ICONWARNING);
}
