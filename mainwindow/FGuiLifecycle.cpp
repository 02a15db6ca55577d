// The main window's start-up, its end and what the system tells it: a second
// copy, the command line, closing, sleep and waking, the session's end and
// dropped files.
#include "controller/TModelLinkWiring.h"
#include "controller/TSterownik.h"
#include "foundation/GuidText.h"
#include "foundation/LanguageKeys.h"
#include "foundation/OptionsFileWarnings.h"
#include "foundation/PcIdentity.h"
#include "foundation/SystemServices.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TObslugaZasobow.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TServiceWindow.h"
#include "mainwindow/TShutdownSteps.h"
#include "mainwindow/TWizardActions.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "pages/TFrmPGKomunikaty.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/system/TInstanceLock.h"
#include "platform/system/TLogindSession.h"
#include "platform/system/TTermSignal.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSessionManager>

using LanguageKeys::PackTag;

void TFrmGui::DoCreate()
{
    // One guard: a step that fails leaves the window without parts that
    // later steps and the pages rely on, so the program ends after the
    // report instead of opening it.
    try {
        FSecondInstance = false;
        OpenProgramKey();
        LoadCurrentProgramOptions();
        const std::vector<TRegistryWarning> warnings
            = FOptions->RootKey() ? FOptions->RootKey().Root->TakeWarnings() : std::vector<TRegistryWarning>();
        const TInstanceLock::TCheck copies = TInstanceLock::Check();
        if (copies == TInstanceLock::icOtherCopy && !FProgramOptions.SeveralInstances) {
            RefuseSecondCopy();
        } else {
            TInstanceLock::Hold();
            ReadLanguageOption();
            FLanguageModule->LoadLanguage(FSystemSettings.Language);
            FLanguageModule->OnFormTranslated = TFormTranslatedEvent(this, &TFrmGui::TranslateMainWindow);
            FArchiveDialogs->TranslateModes();
            if (!warnings.empty())
                TellOptionsFileWarnings(warnings);
            // The program goes on, but the user learns that a second copy
            // on the same options may open beside this one.
            if (copies == TInstanceLock::icNoGuard && !FProgramOptions.SeveralInstances)
                Dialogs().MessageBox(this,
                    FLanguageModule->GetMessageText(930).arg(QDir::toNativeSeparators(TInstanceLock::LockPath())),
                    QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
            RestoreBounds();
            DragAcceptFiles(true);
            CreateSettingsGroupWindows();
            FWizardPages = std::make_unique<TWizardPages>(this, *FWizard);
            FWizardDetected = std::make_unique<TWizardDetectedValues>(*this);
            BuildVehicleRecordEditing();
            BuildServiceReminder();
            CreateLiveViewParts();
            CreateSettingEditors();
            FWizardActions = std::make_unique<TWizardActions>(*FWizardPages, *FController, *FWizardView);
            FWizardActions->WriteSetting
                = [this](int Address, int Value) { SetSettingClamped(Address, Value, SettingName(Address)); };
            FWizardActions->NozzleCalculator = [this] { MenuNozzleCalcClick(nullptr); };
            FWizardActions->Finished = [this] {
                ShowPageAfterCalibration();
                ShowWizardPage(TWizardNavigator::FirstPage, 0);
            };
            FillServiceIntervalList();
            // The lists start empty, with their headings in the user's language.
            FErrorsPage->RefreshErrorGrids();
            FOperatingLog->Refresh();
            FChangeHistory->Fill();
            FGasInjectors->UpdateIndicators();
            // Without a controller the OBD controls wait for its level.
            FObdPage->UpdateControls(true);
            FController->UpdateSettingsAvailability();
            CreateDocumentFolders();
            SetCaption(ProductCaption(0));
            GuidText::FromText(PcIdentity::FromMachineId(PcIdentity::ReadMachineId()), FController->History().PcId);
            FSavedGauges = TSavedGauges::Read(FOptions->RootKey(), OptionsKey);
            FLiveViews->Gauges().Restore(FSavedGauges);
            WatchSystemSession();
        }
    } catch (...) {
        Application->HandleException(this);
        Application->SetShowMainForm(false);
        Application->Terminate();
    }
    TForm::DoCreate();
}

void TFrmGui::RefuseSecondCopy()
{
    FSecondInstance = true;
    Application->SetShowMainForm(false);
    // The message comes in the user's language.
    ReadLanguageOption();
    FLanguageModule->LoadLanguage(FSystemSettings.Language);
    Dialogs().MessageBox(this, Text(11, 72), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
    QCoreApplication::processEvents();
    Application->Terminate();
}

void TFrmGui::TellOptionsFileWarnings(const std::vector<TRegistryWarning>& Warnings)
{
    // A damaged file gave the defaults' language; the one its own language
    // line still names is the user's. The program goes on in the defaults'
    // language, and so do Qt's own dialogs.
    TModulJezyka named(TModulJezyka::TUse::Aside);
    const std::optional<int> language = OptionsFileWarnings::NamedLanguage(Warnings, OptionsKey, QStringLiteral("0"));
    const bool own = language && *language != FLanguageModule->CurrentLanguage() && named.LoadLanguage(*language);
    Dialogs().MessageBox(this, OptionsFileWarnings::Text(own ? named : *FLanguageModule, Warnings),
        QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
}

void TFrmGui::RestoreBounds()
{
    if (!FProgramOptions.KeepWindowPosition)
        return;
    const QRect frame = frameGeometry();
    int bounds[4] = { frame.left(), frame.top(), width(), height() };
    bool found = false;
    for (int i = 0; i < 4; ++i)
        found |= FOptions->TryReadInteger(QString::number(7 + i), bounds[i]);
    if (!found)
        return;
    SetPosition(poDesigned);
    move(bounds[0], bounds[1]);
    resize(bounds[2], bounds[3]);
    const QScreen* shown = screen();
    if (shown && bounds[2] == shown->size().width() && bounds[3] == shown->size().height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmGui::CreateDocumentFolders()
{
    FSystemSettings.Folder = SystemServices::GetDocumentsFolder() + QStringLiteral("/PELM-VUSK");
    // A folder that cannot be made shows when something is saved into it.
    QDir().mkpath(FSystemSettings.Folder);
    QDir().mkpath(FSystemSettings.Folder + QStringLiteral("/Firmware"));
}

void TFrmGui::WatchSystemSession()
{
    TTermSignal::Instance().SetHandler([this] { CloseForSystem(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& Manager) {
            if (!SessionEndQuery())
                Manager.cancel();
        });
    ListenToLogind(QDBusConnection::systemBus());
}

void TFrmGui::ListenToLogind(const QDBusConnection& Bus)
{
    delete FLogind;
    FLogind = new TLogindSession(Bus, this);
    FLogind->OnSleep = [this] { OnSystemSleep(); };
    FLogind->OnWake = [this] { OnSystemWake(); };
    FLogind->OnShutdown = [this] { CloseForSystem(); };
    FLogind->Start();
}

void TFrmGui::CloseForSystem()
{
    // The system waits only a few seconds for a program that closes, and a
    // script that ends it waits on no person: the options are saved first,
    // and no question waits for an answer.
    SaveAllOptions();
    const bool asking = FClosing == TClosing::Asking;
    QScopedValueRollback closing(FClosing, TClosing::ForSystem);
    if (!SessionEndQuery())
        return;
    if (!asking) {
        Close();
        return;
    }
    // The close question is on screen, and Qt takes no second close while
    // the first waits: the session ends here, whatever the answer.
    FClosing = TClosing::Ended;
    closing.commit();
    Application->Terminate();
}

void TFrmGui::DoShow()
{
    // The program never hides its main window: the set-up runs once.
    if (!FSecondInstance && !FFirstShowDone) {
        FFirstShowDone = true;
        BindSideWindows();
        LoadWindowState();
        RescanPorts();
        // Any argument keeps the program from connecting at start, also one
        // that cannot be opened.
        const bool opened = OpenDocumentFile(Application->ParamStr(1));
        if (!opened && FConnectionParams.ConnectAtStart)
            menuPolaczRozlaczClick(nullptr);
        tmrSprawdzAktualizacjeOnline->SetEnabled(FProgramOptions.CheckForUpdates);
    }
    TForm::DoShow();
}

bool TFrmGui::WorkInProgress() const
{
    if (!FController)
        return false;
    const bool settingsUploading = FController->Archives().ArchiveApply()
        && FController->Archives().GetUploadedBlockCount() < FController->Archives().GetUploadBlockCount();
    return (FController->Identified() && FController->Calibration.Calibrating) || FController->Upload().IsRunning()
        || settingsUploading;
}

void TFrmGui::FollowWorkInProgress()
{
    if (FLogind)
        FLogind->SetBlockShutdown(WorkInProgress());
}

bool TFrmGui::CloseQuery()
{
    if (!TForm::CloseQuery())
        return false;
    if (WorkInProgress()) {
        Dialogs().MessageBox(this, Text(11, 29), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (FProgramOptions.AskBeforeClosing && FClosing == TClosing::Open) {
        QScopedValueRollback asking(FClosing, TClosing::Asking);
        const int answer
            = Dialogs().MessageBox(this, Text(11, 28), QStringLiteral("PELM VUSK"), MB_OKCANCEL | MB_ICONWARNING);
        if (FClosing == TClosing::Ended)
            return true;
        if (answer != IDOK)
            return false;
    }
    SaveAllOptions();
    return true;
}

bool TFrmGui::SessionEndQuery()
{
    const TCloseQueryEvent own = OnCloseQuery;
    OnCloseQuery = {};
    const bool answer = CloseQuery();
    OnCloseQuery = own;
    return answer;
}

void TFrmGui::DoClose(TCloseAction& Action)
{
    // The search and a pairing end before what they report to goes away.
    if (Action == caHide || Action == caFree)
        FBluetooth->Stop();
    TForm::DoClose(Action);
}

void TFrmGui::DoDestroy()
{
    TShutdownSteps steps;
    // The gauge windows are saved while the options store still exists.
    steps.Add([this] { SaveGaugeWindows(true, true); });
    steps.Add([this] { CloseChildWindows(); });
    // The service window's log ends before the window and the link go.
    steps.AddAlways([this] {
        if (FServiceWindow)
            FServiceWindow->Detach();
    });
    steps.Add([this] {
        for (TTimer* timer : { tmrKalibracjaKomunikatyPrzyciski, tmrObslugaOBD, tmrNastawyDomyslne,
                 tmrBrakRamekZamrozonych, tmrKomunikatRIRUDAZ, tmrSprawdzAktualizacjeOnline }) {
            timer->SetEnabled(false);
            timer->SetOnTimer({});
        }
    });
    // The model forgets the link before it goes, so that its own end never
    // reaches a freed link; whatever failed before, the link is released.
    steps.AddAlways([this] {
        if (!MorvConnection1)
            return;
        if (FController)
            FController->SetLink(nullptr);
        MorvConnection1->OnClosed = {};
        MorvConnection1->Close();
        FWiring.reset();
        delete MorvConnection1;
        MorvConnection1 = nullptr;
    });
    steps.Add([this] { FResources.reset(); });
    steps.Add([this] {
        TTermSignal::Instance().SetHandler({});
        delete FLogind;
        FLogind = nullptr;
        DragAcceptFiles(false);
    });
    steps.Add([this] {
        delete FHistoryWindow;
        FHistoryWindow = nullptr;
        FOptions.reset();
    });
    // What holds the model's hooks lets go of them before the model goes.
    steps.AddAlways([this] {
        FArchiveDialogs.reset();
        FNozzle.reset();
        FController.reset();
    });
    steps.Add([this] { FLanguageModule.reset(); });
    steps.Run(this);
    TForm::DoDestroy();
}

void TFrmGui::DropFiles(const QStringList& Files)
{
    OnDropFiles(Files);
}

void TFrmGui::OnDropFiles(const QStringList& Files)
{
    if (Files.size() != 1 || Files.front().isEmpty())
        return;
    // Loading an archive ends the session with the controller: never in the
    // middle of a calibration or an upload.
    if (WorkInProgress()) {
        Dialogs().MessageBox(this, Text(11, 29), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
        return;
    }
    OpenDocumentFile(Files.front());
}

void TFrmGui::OnSystemSleep()
{
    // Only a live link comes back on waking; an archive being viewed stays.
    FConnectedAtSleep = MorvConnection1 && MorvConnection1->IsValid() && !FController->ArchiveMode();
    if (!FConnectedAtSleep)
        return;
    FSuspendedPageIndex = PageControlMain->ActivePageIndex();
    ShowInfoMessage(PackTag(10, 65, 3));
    EndSession();
}

void TFrmGui::OnSystemWake()
{
    if (!FConnectedAtSleep)
        return;
    FConnectedAtSleep = false;
    ShowInfoMessage(PackTag(10, 66, 3));
    menuPolaczRozlaczClick(nullptr);
}
