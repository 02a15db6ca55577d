#pragma once
#include "controller/TControllerEvent.h"
#include "controller/TParametryPolaczenia.h"
#include "controller/TWriteName.h"
#include "mainwindow/FGuiParts.h"
#include "mainwindow/TPictureSet.h"
#include "mainwindow/TProgramOptions.h"
#include "mainwindow/TSavedGauges.h"
#include "mainwindow/TUstawieniaSystemowe.h"
#include "mainwindow/TVehicleEditorSet.h"
#include "mainwindow/TWindowState.h"
#include "mainwindow/TZdarzeniaPG.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScrollCode.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The program's main window: the controller model and its link, the pages,
// the side panel's status panels and the message line. Every event of the
// model changes the window here; the window's modes (normal, connecting,
// firmware) follow the link.
class TFrmGui : public TForm {
    Q_OBJECT
public:
    explicit TFrmGui(TComponent* AOwner);
    ~TFrmGui() override;

    // ---- components
    TMainMenu* MainMenu;
    TMenuItem* menuProgram;
    TMenuItem* menuUstawieniaProgramu;
    TMenuItem* Skasujustawienia1;
    TMenuItem* menuSprawdzAktualizacje;
    TMenuItem* menuZakoncz;
    TMenuItem* menuPolaczenie;
    TMenuItem* menuPolaczRozlacz;
    TMenuItem* N5;
    TMenuItem* BlueTooth1;
    TMenuItem* menuMasterSlave;
    TMenuItem* menuSterownik;
    TMenuItem* menuTestCentralki;
    TMenuItem* menuSzybkiGaz;
    TMenuItem* menuSzybkaBenzyna;
    TMenuItem* menuTestSzczelnosci;
    TMenuItem* menuTestBeepera;
    TMenuItem* menuChooseOBDScanner;
    TMenuItem* menuObd;
    TMenuItem* MenuTools;
    TMenuItem* MenuNozzleCalc;
    TMenuItem* menuWidok;
    TMenuItem* menuFullScreenView;
    TMenuItem* menuHistoriaKomunikatow;
    TMenuItem* menuAFR;
    TMenuItem* menuAFRWylacz;
    TMenuItem* menuAFRL1;
    TMenuItem* menuAFRL2;
    TMenuItem* menuUstawieniaAVR;
    TMenuItem* menuJednostki;
    TMenuItem* menuJednostkiSTD;
    TMenuItem* menuJednostkiUSA;
    TMenuItem* menuJezyk;
    TMenuItem* menuAdministracja;

    TPanel* pnlBoczny;
    TPanel* pnlPokazUkryjPanelBoczny;
    TPanel* pnlTytulStan;
    TPanel* pnlStanPolaczenia;
    TPanel* pnlStanStacyjki;
    TPanel* pnlTrybPracy;
    TPanel* pnlCzasWtrysku;
    TPanel* pnlGlowny;
    TPageControl* PageControlMain;
    TTabSheet* tbsWizard;
    TTabSheet* tbsInformacjeAuta;
    TTabSheet* tbsTrybZaawansowany;
    TTabSheet* tbsKalibracja;
    TTabSheet* tbsMapa;
    TTabSheet* tbsOscyloskop;
    TTabSheet* tbsBledy;
    TTabSheet* tbsOBD;
    TTabSheet* tbsSterownikInformacje;
    TTabSheet* tbsFirmware;
    TTabSheet* tbsCentralkaCyfrowa;
    TTabSheet* tbsWyborParametrow;
    TPageControl* pgctrlMapyZakladki;
    TTabSheet* tbsCzasy;
    TTabSheet* tbsMapaTabela;
    TTabSheet* tbsMapaKorekty;
    TTabSheet* tbsMapaOBD;
    TPageControl* pgctrlObd;
    TTabSheet* tbsObdUstawienia;
    TTabSheet* tbsModulOBD;
    TTabSheet* tbsKasowanieBledowObd;

    TPanel* pnlStatusBar;
    TPanel* btnHistoriaKomunikatow;
    TEdit* edtpnlDolnyInfo;
    TPanel* pnlPostep;
    TCircularProgress* pbLaczenie;
    TProgressBar* ProgressBar1;

    // Controller information page.
    TPanel* pnlInfo;
    TEdit* edtInfoNazwaSterownika;
    TEdit* edtInfWersjaFirmware;
    TEdit* edtInfoNumerSeryjny;
    TEdit* edtInfoBWersjaOprogramowania;
    TPanel* pnlStanProgramu;
    TEdit* edtInfoCzasPracyBenzyna;
    TEdit* edtInfoCzasPracyGaz;
    TPanel* pnlInfoUstawieniePrzegladu;
    TComboBox* cbxInfoCzasDoPrzegladu;
    Vcl::Morvctrls::TSpinner* edtInfoKMH;
    TEdit* edtInfoCzasDoPrzegladu;
    TLabel* pnlInfoCzasDoPrzegladu;
    TSpeedButton* spdbtnUstawieniePrzegladu;
    TButton* Button10;
    TEdit* edtLicznikAwaryjnych;
    // Firmware page.
    TMemo* memoInfoBoot;
    TProgressBar* pbarAktualizacja;
    TEdit* edtInfoBSterownik;
    TEdit* edtInfoBNumerSeryjny;
    // Vehicle page: the customer.
    TEdit* edtImieNazwisko;
    TEdit* edtEmail;
    TEdit* edtTelefon;
    // OBD module page.
    TPanel* pnlModulObdStanProgramu;
    TPanel* pnlModulObdNumerSeryjny;
    TPanel* pnlModulObdWersjaOprogramowania;
    TMemo* memModulOBDInfo;
    TProgressBar* pbarAktualizacjaObd;

    TTimer* tmrKalibracjaKomunikatyPrzyciski;
    TTimer* tmrNastawyDomyslne;
    TTimer* tmrObslugaOBD;
    TTimer* tmrBrakRamekZamrozonych;
    TTimer* tmrKomunikatRIRUDAZ;
    TTimer* tmrSprawdzAktualizacjeOnline;

    TMorvConnection* MorvConnection1;
    TSerialPort* SerialPort1;

    // ---- program-wide objects
    TSterownik* Controller() const { return FController.get(); }
    TModulJezyka* LanguageModule() const { return FLanguageModule.get(); }
    TOpcjeProgramuRejestr& Options() const { return *FOptions; }
    TFrmPGKomunikaty* MessageHistoryWindow() const { return FHistoryWindow; }
    // The RGB switch panel's picture layers: the small set (base, button,
    // four LEDs) and the large set with its five highlight masks.
    const TPictureSet& SwitchPanelImages() const { return FSwitchPanelImages; }
    const TPictureSet& SwitchPanelLedImages() const { return FSwitchPanelLedImages; }
    TSwitchPanelViews& SwitchPanelViews() const { return *FSwitchPanelViews; }

    // ---- controller events
    void OnControllerEvent(TControllerEvent Code, std::intptr_t Data, std::intptr_t Size);
    // Local time for the wizard's look at the change history; tests replace it.
    std::function<QDateTime()> Clock;

    // ---- window modes and status panels
    bool FirmwareMode() const { return FFirmwareMode; }
    bool ConnectingMode() const { return FConnectingMode; }
    void SetFirmwareMode(bool On);
    void SetConnectingMode(bool On);
    void ShowConnectionState();
    void HandleLinkResult();
    void ShowIgnitionState(bool On, bool Forced);
    static int WorkStateTextId(int State, bool SecondaryInjection);
    void ShowWorkState(int State, bool SecondaryInjection);
    void ShowProgramState();
    void ShowObdModuleProgramState();
    void ShowOperatingTimes();
    void SetServiceInterval(int Speed);
    void FillServiceIntervalList();
    void ShowServiceReminder(bool ShowHours, bool UpdateDistance);
    void spdbtnUstawieniePrzegladuClick(TObject* Sender);
    void cbxInfoCzasDoPrzegladuChange(TObject* Sender);
    void ApplyTabVisibility(bool Rebuild);
    void ApplyFileModeToControls();
    // The buzzer test of the controller menu and of the switch-over sound window.
    void EnableBeeperTest(bool Enabled);
    void RequestFuelSwitch();
    void pnlTrybPracyClick(TObject* Sender);
    int ShowSwitchWaitReasons();
    void ShowProgressBar(bool Visible);
    void SetProgressPosition(double Fraction);
    // The share of the status bar the progress column takes, in percent.
    double ProgressColumnPercent() const { return FProgressColumnPercent; }
    QString ProductCaption(int Kind) const;
    std::uint32_t PendingStartPages() const { return FPendingStartPages; }
    void SetPendingStartPages(std::uint32_t Value) { FPendingStartPages = Value; }
    int SuspendedPageIndex() const { return FSuspendedPageIndex; }
    void SetSuspendedPageIndex(int Value) { FSuspendedPageIndex = Value; }
    int ErrorCount() const { return FErrorCount; }
    int WarningCount() const { return FWarningCount; }

    // ---- language
    void UpdateLanguageMenu();
    // The language module's call after it translated a form by its Tags.
    void TranslateMainWindow(TForm* Form);

    // ---- message line and history
    void ShowInfoMessage(std::int32_t Tag);
    void SetInfoLine(std::int32_t Tag, const QString& Text);
    void ShowInfoText(const QString& Text);
    void ClearInfoMessage();
    void AddMessageHistory(const QString& Text);
    void ClearMessageScopeTimes();
    void RefreshMessageHistoryGrid();
    void ShowMessageHistoryRow(int Row, std::size_t Index);
    QString MessageScopeTimeText(double Seconds) const;
    const std::vector<TZdarzeniaPG>& MessageHistory() const { return FMessageHistory; }
    void btnHistoriaKomunikatowClick(TObject* Sender);
    // The main oscilloscope's recording length in milliseconds, as the
    // history records it.
    std::function<double()> ScopeDuration;

    // ---- options and window state
    const TProgramOptions& ProgramOptions() const { return FProgramOptions; }
    void LoadCurrentProgramOptions();
    void SaveCurrentProgramOptions();
    void ApplyProgramOptions(const TProgramOptions& Options);
    void ReadLanguageOption();
    const TWindowState& WindowState() const { return FWindowState; }
    void LoadWindowState();
    void SaveWindowState();
    void SaveAllOptions();
    void Skasujustawienia1Click(TObject* Sender);
    TOptionsDialogLink& OptionsDialog() const { return *FOptionsDialog; }
    void menuUstawieniaProgramuClick(TObject* Sender);
    const TUstawieniaSystemowe& SystemSettings() const { return FSystemSettings; }
    const TParametryPolaczenia& ConnectionParams() const { return FConnectionParams; }
    // The registry key of the program's values.
    static const QString OptionsKey;

    // ---- the long-lived windows beside this one: bound at the first show
    void BindSideWindows();
    TControllerLock* Lock() const { return FLock.get(); }
    void Button10Click(TObject* Sender);
    // Lambda inputs read as AFR; the live values ask it which one.
    TAfrDisplay& Afr() const { return *FAfr; }
    void menuUstawieniaAVRClick(TObject* Sender);
    TUnitSystemMenu& Units() const { return *FUnits; }
    // The nozzle calculator; none until the first show found its window.
    TNozzleCalcLink* NozzleCalc() const { return FNozzle.get(); }
    void MenuNozzleCalcClick(TObject* Sender);
    // Shows the nozzle-diameter editor the calculator wrote and focuses it.
    void FocusNozzleEditor();
    // A settings report: the lock state, the reminder controls and the calculator's injectors.
    void OnSettingsReported(bool FromArchive);
    void EnableServiceReminder();

    // ---- windows and the link
    void ShowChildWindow(TForm* Form, bool Show, TPosition Position, bool Translate);
    void OnLinkOpen(TObject* Sender, const QString& PortName, std::uint32_t Result);
    void menuPolaczRozlaczCaption(bool Connected);

    // ---- setting editors, the settings pages and the settings-group windows
    TPageControl* pgctrlUstawienia;
    Vcl::Morvctrls::TMyGridPanel* grdpnlUstawieniaAuta;
    Vcl::Morvctrls::TMyGridPanel* pnlEmulatorStacyjka;
    Vcl::Morvctrls::TMyGridPanel* grdpnlKonfiguracjaInstalacji;
    TPanel* pnlAdaptacjaZubozenie;
    Vcl::Morvctrls::TMyGridPanel* grdpnlPrzelaczenieGaz;
    Vcl::Morvctrls::TMyGridPanel* grdpnlPrzelaczenieBenzyna;
    Vcl::Morvctrls::TMyGridPanel* grdpnlUstawieniaOBD;
    Vcl::Morvctrls::TMyGridPanel* grdpnlUstawieniaOBDR;
    Vcl::Morvctrls::TMyGridPanel* GridPanel2;
    Vcl::Morvctrls::TMyGridPanel* grdpnlTemCisKalib;
    TFrmTypSilnika* FrmTypSilnika = nullptr;
    TFrmTypWtrysku* FrmTypWtrysku = nullptr;
    TFrmFiltrObrotow* FrmFiltrObrotow = nullptr;
    TFrmAdaptacja* FrmAdaptacja = nullptr;
    TFrmDzwiekPrzelaczenia* FrmDzwiekPrzelaczenia = nullptr;
    TFrmOpoznieniePrzelaczenia* FrmOpoznieniePrzelaczenia = nullptr;
    TFrmSzybkiStart* FrmSzybkiStart = nullptr;
    TFrmPodrzewanieWtryskiwaczy* FrmPodrzewanieWtryskiwaczy = nullptr;
    TFrmOpcjePrzyspieszenia* FrmOpcjePrzyspieszenia = nullptr;
    TFrmDotryskiBenzynowe* FrmDotryskiBenzynowe = nullptr;
    TSettingEditors& SettingEditors() const { return *FSettingEditors; }
    TSettingEditInput& SettingEditInput() const { return *FSettingEditInput; }
    Vcl::Morvctrls::TKontrolkaNastaw* CreateSettingControl(int Index, bool IsList, bool ShowDetails, bool ReadOnly,
        TWinControl* Parent, int Bit, int TagBase);
    void CreateSettingsGroupWindows();
    void CreateSettingEditors();
    void RefreshSettingControls();
    void WriteSettingValue(int Address, int Value, const TWriteName& Name);
    void SetSettingClamped(int Address, int Value, const TWriteName& Name);
    // What the user knows a setting by: the captions of its editors.
    TWriteName SettingName(int Address) const;
    void RefreshDependentSettings(int Address, Vcl::Morvctrls::TKontrolkaNastaw* Skip, bool UpdateNozzle);
    void UpdateSettingWarnings();
    void ApplyControlModeLimits(int Mode);
    void OnSettingDetails(TObject* Sender);
    // The editors' part of a settings read or an archive's settings.
    void OnSettingsReadForEditors(TControllerEvent Code);
    // ---- live values: panels, gauges, oscilloscopes, the map chart
    TPanel* pnlOscyloskop;
    TPanel* pnlKalibracja;
    TPanel* pnlBocznyWarstwa1;
    TPanel* pnlCzasWtryskuNaglowek;
    TButton* btnPokazWtr;
    TButton* btnSchowajWtr;
    TScrollBox* sboxParametryBiezace;
    TMenuItem* menuWskazniki;
    TMenuItem* menuCisnienieBezgledneRoznicowe;
    TMenuItem* Zamknijwszystkieotwarteokna1;
    TMenuItem* menuKolorystyka;
    TSuwak* Suwak;
    TFrmOscyloskop* FrmOscyloskop;
    TFrmUstawieniaWykresu* FrmUstawieniaWykresu;
    TLiveViews& LiveViews() const { return *FLiveViews; }
    TMapChart& MapChart() const { return *FMapChart; }
    TScopePage& ScopePage() const { return *FScopePage; }
    void RefreshLiveValueNames();
    void RefreshLiveValues();
    void OnWlaczWylaczCisnienieABS(TObject* Sender);
    // The main window's hot keys and menu short cuts, from any window.
    void HotKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void HotKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void CloseChildWindows();
    void Zamknijwszystkieotwarteokna1Click(TObject* Sender);
    void ConfirmCalibrationStart(TObject* Sender);
    // ---- start-up, shutdown and the system's session
    // Another copy of the program runs: this one shows its message and ends.
    bool SecondInstance() const { return FSecondInstance; }
    // The gauge windows saved at the last close, by value name.
    const std::map<QString, TGaugeDataReg>& SavedGauges() const { return FSavedGauges; }
    // True when the window may close; on true the options are saved.
    bool CloseQuery() override;
    // The same, asked when the user's session ends: the window's own close-query event cannot keep it.
    bool SessionEndQuery();
    void CloseForSystem(); // the system's shutdown or a SIGTERM: closes, asking nothing
    // A calibration or an upload runs that closing the link would break.
    bool WorkInProgress() const;
    void OnDropFiles(const QStringList& Files);
    void OnSystemSleep();
    void OnSystemWake();
    // Hears logind on the given bus (the system bus from the start).
    void ListenToLogind(const QDBusConnection& Bus);
    // Pairs Bluetooth modules through BlueZ on the given bus (the system bus
    // from the start).
    void PairThrough(const QDBusConnection& Bus);
    // ---- page navigation, layout and hot keys
    TPageViews& PageViews() const { return *FPageViews; }
    TSidePanel& SidePanel() const { return *FSidePanel; }
    TWizardNavigator& Wizard() const { return *FWizard; }
    TWizardView& WizardView() const { return *FWizardView; }
    TWizardPages& WizardPages() const { return *FWizardPages; }
    const TVehicleEditorSet& VehicleEditors() const { return FVehicleEditors; }
    const TSettingsGridFit& SettingsGridFit() const { return *FSettingsGridFit; }
    const TTabImages& TabImages() const { return *FTabImages; }
    const THotKeys& HotKeys() const { return *FHotKeys; }
    bool ActivatePage(TTabSheet* Page);
    bool IsPageActive(const TTabSheet* Page) const;
    void HandlePageShown(TTabSheet* Page);
    // Calibration data are asked for while the calibration page, the wizard
    // or the injection-type window shows.
    void ReportCalibrationViewShown();
    void RealignGridPanels(TWinControl* Control);
    void RequestLayout();
    bool LayoutPending() const;
    void AdjustLayoutOnIdle();
    void ToggleSidePanel();
    TColor PageTabColour(const TTabSheet* Page, bool Active) const;
    void ShowWizardPage(int Page, int Direction);
    void btnWWrocClick();
    void btnWDalejClick();
    void UpdateWizardPages();
    bool FullScreen() const;
    void menuFullScreenViewClick(TObject* Sender);
    void EnterAdminMode();
    void menuZakonczClick(TObject* Sender);
    // The switch panel's serial number on its page, with the firmware date
    // when asked (Ctrl+D).
    TPanel* infoCentralkiNumerSeryjny;
    void ShowSwitchPanelSerial(bool WithDate);
    TBluetoothPairing& Bluetooth() const { return *FBluetooth; }
    // The administrator password as typed into the prompt, or nothing when
    // the prompt was cancelled; tests answer it themselves.
    std::function<std::optional<QString>()> AskAdminPassword;
    // ---- ports, connection, controller commands and calibration
    TMenuItem* ScanPorts1;
    TMenuItem* N4;
    TMenuItem* menuAutowyszukiwanie;
    TMenuItem* BTDevWizard;
    TMenuItem* menuOdczytajUstawienia;
    TMenuItem* menuZapiszUstawienia;
    TMenuItem* menuOdczytajOscyloskop;
    TMenuItem* menuSzybkieWgrywanieUstawien1;
    TMenuItem* Nastawyfabryczne1;
    TMenuItem* menuInformacjeSterownik;
    TMenuItem* menuAktualizacjaFirmware;
    TMenuItem* menuMaster;
    TMenuItem* menuSlave;
    TMenuItem* menuPomoc;
    TMenuItem* menuInstalujFTDI;
    TMenuItem* menuInstalacjaPL2303;
    TCustomImageList* imglstFlagi;
    TCustomImageList* MenuImages;
    TFTDSerialPort* FTDSerialPort1;
    TMorvLANPort* MorvLANPort1;
    TPanel* Panel47;
    TPanel* GridPanel20;
    TPanel* pnlNazwaEtapu;
    TProgressBar* pbarAutoKalibracja;
    TProgressBar* pbarKalibracjaKrok;
    TButton* btnStartKalibracja;
    TButton* btnStopKalibracja;
    TFrmKalibracjaStart* FrmKalibracjaStart;
    TFrmKalibracjaPomijanie* FrmKalibracjaPomijanie;
    TFrmWgrywanieUstawienPostep* FrmWgrywanieUstawienPostep;
    TPortMenu& PortMenu() const { return *FPortMenu; }
    TArchiveDialogs& ArchiveDialogs() const { return *FArchiveDialogs; }
    // Where the program is installed, and how a document is opened; tests
    // replace both. OpenUrl is false when nothing could be started to open
    // the URL; NotOpened runs later when what started could not open it.
    QString ProgramFolder;
    std::function<bool(const QString& Url, const std::function<void()>& NotOpened)> OpenUrl;
    // Opens Url through OpenUrl; when nothing opens it, warns over Owner with
    // the message of section 11 NoOpener when no opener could be started, or
    // OpenedNothing when the one that started opened nothing. The message's
    // "%1" takes Shown; a message without one gets Shown on a line of its own.
    void OpenOrWarn(QWidget* Owner, const QString& Url, const QString& Shown, int NoOpener, int OpenedNothing);
    void RescanPorts();
    // A search for Bluetooth modules when the option asks for one and none runs.
    void StartBluetoothInstall();
    // Pairs again the device of the listed port with that name.
    void PairBluetoothPortByName(const QString& Name);
    // With the option on, pairs the device of the port the link is set to.
    void PairCurrentBluetoothPort();
    void UpdatePortMenuIcons(bool RebuildImages);
    void OnDeviceChange(std::uintptr_t WParam, std::int32_t DeviceType);
    void ScanPorts1Click(TObject* Sender);
    void BTDevWizardClick(TObject* Sender);
    void MorvLANPort1ModemListUpdate(TObject* Sender);
    void InstallDriver(const QString& FileName);
    void menuInstalujFTDIClick(TObject* Sender);
    void menuInstalacjaPL2303Click(TObject* Sender);
    void menuPolaczRozlaczClick(TObject* Sender);
    void SelectPort(TObject* Sender);
    void StartSession();
    void EndSession();
    void WriteLogText(const QString& Text, std::uint32_t Colour);
    void Warn(int MessageKey, const QString& Suffix = QString());
    void ShowNotConnected(TWinControl* Owner);
    bool RequireControllerOnline(TWinControl* Owner = nullptr);
    bool RequireConnection(TWinControl* Owner = nullptr);
    void menuOdczytajOscyloskopClick(TObject* Sender);
    void menuOdczytajUstawieniaClick(TObject* Sender);
    void menuZapiszUstawieniaClick(TObject* Sender);
    void menuSzybkieWgrywanieUstawien1Click(TObject* Sender);
    // Opens a settings (".Set") or recording (".Scope") archive; false for
    // an empty name.
    bool OpenDocumentFile(const QString& Path);
    void menuInformacjeSterownikClick(TObject* Sender);
    void menuAktualizacjaFirmwareClick(TObject* Sender);
    void btnKasujBledyClick(TObject* Sender);
    void menuTestBeeperaClick(TObject* Sender);
    void menuTestCentralkiClick(TObject* Sender);
    void TestSwitchPanel();
    void menuSzybkiGazClick(TObject* Sender);
    void menuSzybkaBenzynaClick(TObject* Sender);
    void menuTestSzczelnosciClick(TObject* Sender);
    void btnNastawyFabryczneClick(TObject* Sender);
    void menuMasterSlaveClick(TObject* Sender);
    void menuMasterClick(TObject* Sender);
    void menuSlaveClick(TObject* Sender);
    void tmrNastawyDomyslneTimer(TObject* Sender);
    void btnStartKalibracjaClick(TObject* Sender);
    void ShowCalibrationPage();
    // Where a calibration that succeeded outside the wizard leads: the maps
    // on the tab the adaptation setting names, or the advanced page.
    void ShowPageAfterCalibration();
    void SetCalibrationRunning(bool Running, bool Success);
    bool CalibrationRunning() const { return FCalibrationRunning; }
    void btnStopKalibracjaClick(TObject* Sender);
    void ShowCalibrationMessage(int Kind, const QString& Text);
    void CalibrationMessageButtonClick(TObject* Sender);
    void tmrKalibracjaKomunikatyPrzyciskiTimer(TObject* Sender);
    void ApplyPressureControlMode(int Mode);
    bool WizardCalibration() const { return FWizardCalibration; }
    // ---- errors, logs, freeze frames, gas injectors and the OBD windows
    TErrorsPage& ErrorsPage() const { return *FErrorsPage; }
    TObdPage& ObdPage() const { return *FObdPage; }
    TObdHandling& ObdHandling() const { return *FObdHandling; }
    TOperatingLog& OperatingLog() const { return *FOperatingLog; }
    TChangeHistoryView& ChangeHistory() const { return *FChangeHistory; }
    TFreezeFrameView& FreezeFrames() const { return *FFreezeFrames; }
    TGasInjectorView& GasInjectors() const { return *FGasInjectors; }
    // The text of an operating-state log event or a switch to petrol.
    QString GetErrorText(int Code) const;
    TMenuItem* menuHistoriaZmianSterownikaNoweOkno;
    TFrmProtokolOBD* FrmProtokolOBD = nullptr;
    TFrmSposobObslugiObd* FrmSposobObslugiObd = nullptr;
    TFrmNastawaPomoc* FrmNastawaPomoc = nullptr;
    // A setting editor's help: its caption and hint in the help window.
    void ShowSettingHelpWindow(TObject* Sender);
    // ---- help, About, the update check and the support report
    TMenuItem* menuWyslijZgloszenie;
    TMenuItem* menuOProgramie;
    TMenuItem* menuDokumentacja;
    TFrmAbout* FrmAbout;
    TSupportReport& SupportReport() const { return *FSupportReport; }
    TUpdateDownload& UpdateDownload() const { return *FUpdateDownload; }
    void ShowAboutWindow(TObject* Sender);
    void menuDokumentacjaClick(TObject* Sender);
    // Runs the model's repeat timer only while a window that polls the
    // switch panel shows.
    void ReportVisiblePanels();
    // ---- the firmware lists and uploads
    TFirmwareCatalogue& FirmwareCatalogue() const { return *FFirmwareCatalogue; }
    TFirmwarePage& FirmwarePage() const { return *FFirmwarePage; }
    TFirmwareLists& FirmwareLists() const { return *FFirmwareLists; }
    TFirmwareUploadStart& FirmwareUpload() const { return *FFirmwareUpload; }

protected:
    void DoCreate() override;
    void DoDestroy() override;
    void DoClose(TCloseAction& Action) override;
    void DropFiles(const QStringList& Files) override;
    // The pages and panels keep below the menu bar.
    void AdjustClientRect(TRect& Rect) const override;
    void DoShow() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
    void Deactivate() override;
    void Resize() override;

private:
    void BuildForm();
    void BuildMenus();
    void BuildSidePanel();
    void BuildStatusBar();
    void BuildPages();
    void BuildInformationPage();
    void BuildFirmwarePage();
    void BuildVehiclePage();
    void BuildObdPage();
    void BuildSettingsPages();
    // Fits the settings pages' editor grids to their width and the page font.
    void FitSettingsGrids();
    void BuildSettingEditing();
    void SettingEditorScroll(TObject* Sender, TScrollCode Code, int& Value);
    void DarkenTitleBars();
    void BindLink();
    void OpenProgramKey();
    void RefuseSecondCopy();
    void TellOptionsFileWarnings(const std::vector<TRegistryWarning>& Warnings);
    void RestoreBounds();
    void CreateDocumentFolders();
    void WatchSystemSession();
    void FollowWorkInProgress();

    // Parts of the event dispatch.
    void OnIdentification(TControllerEvent Code);
    void OnLiveFrame();
    void OnLinkClosed(std::intptr_t Data);
    void CountErrors();
    void OnDeviceMenus();
    void OnArchiveBlockConfirmed(std::intptr_t State);
    void OnUploadEnded(std::intptr_t State, TMemo* Memo, TProgressBar* Bar);
    void CheckWizardAfterHistory();
    void OpenPageOnConnected();
    // The work-state and ignition panels know no state.
    void ShowEngineStateUnknown();
    void BuildNavigation();
    void PageControlMainDrawTab(TPageControl* Control, TCanvas* Canvas, int Tab, const TRect& Rect, bool Active);
    void PageControlMainChange(TObject* Sender);
    bool HandleHotKey(std::uint16_t Key, TShiftState Shift);
    std::optional<QString> AskAdminPasswordDialog();
    // A text of section 10 or 11.
    QString Text(int Section, int Key) const;
    void BuildLanguageMenu();
    void BuildVehicleRecordEditing();
    void BuildServiceReminder();
    void RefreshLanguageCaches();
    void TranslateStatusTexts();
    void TranslateSecondaryWindows();
    QString WaitReasonText(int Item, std::int32_t& Tag) const;
    void SetPanel(TPanel* Panel, TColor Colour, const QString& Text);

    std::unique_ptr<TObslugaZasobow> FResources;
    std::unique_ptr<TModulJezyka> FLanguageModule;
    std::unique_ptr<TOpcjeProgramuRejestr> FOptions;
    std::unique_ptr<TSterownik> FController;
    std::unique_ptr<TModelLinkWiring> FWiring;
    TFrmPGKomunikaty* FHistoryWindow = nullptr;
    TPictureSet FSwitchPanelImages{ 5016, 6 };
    TPictureSet FSwitchPanelLedImages{ 5022, 11 };
    std::unique_ptr<TSwitchPanelViews> FSwitchPanelViews;

    TProgramOptions FProgramOptions;
    TWindowState FWindowState;
    TUstawieniaSystemowe FSystemSettings;
    TParametryPolaczenia FConnectionParams;
    std::vector<TZdarzeniaPG> FMessageHistory;
    std::uint32_t FPendingStartPages = 0;
    int FSuspendedPageIndex = -1;
    bool FFirmwareMode = false;
    bool FConnectingMode = false;
    int FQuietFrames = 0;
    QString FWaitReasonLine;
    int FErrorCount = 0;
    int FWarningCount = 0;
    double FGaugeScaleLimit = 10.0;
    double FProgressColumnPercent = 0;
    bool FCaptionShowsFile = false;
    std::unique_ptr<TSettingEditors> FSettingEditors;
    std::unique_ptr<TSettingEditInput> FSettingEditInput;

    bool FSecondInstance = false;
    bool FFirstShowDone = false;
    bool FConnectedAtSleep = false;
    // A close under way: the user's question on screen, the system's end (no question), or that end come meanwhile.
    enum class TClosing { Open, Asking, ForSystem, Ended } FClosing = TClosing::Open;
    std::map<QString, TGaugeDataReg> FSavedGauges;
    TLogindSession* FLogind = nullptr;
    std::unique_ptr<TPageViews> FPageViews;
    std::unique_ptr<TSettingsGridFit> FSettingsGridFit;
    std::unique_ptr<TSidePanel> FSidePanel;
    std::unique_ptr<TIdleLayout> FLayout;
    // The pages of rows and sections that scroll where the page is lower
    // than they need.
    std::vector<TPageScroller*> FPageScrollers;
    void BuildPageScrollers();
    std::unique_ptr<THotKeys> FHotKeys;
    std::unique_ptr<TWizardNavigator> FWizard;
    std::unique_ptr<TWizardView> FWizardView;
    std::unique_ptr<TWizardPages> FWizardPages;
    std::unique_ptr<TWizardDetectedValues> FWizardDetected;
    std::unique_ptr<TWizardActions> FWizardActions;
    std::unique_ptr<TLanguageMenu> FLanguageMenu;
    TVehicleEditorSet FVehicleEditors;
    std::unique_ptr<TVehicleRecordEditing> FVehicleRecord;
    std::unique_ptr<TServiceReminder> FServiceReminder;
    std::unique_ptr<TFullScreen> FFullScreen;
    std::unique_ptr<TTabImages> FTabImages;
    std::unique_ptr<TBluetoothPairing> FBluetooth;
    std::unique_ptr<TLiveViews> FLiveViews;
    std::unique_ptr<TMapChart> FMapChart;
    std::unique_ptr<TScopePage> FScopePage;
    void BuildLiveViews();
    void BuildLiveMenus();
    void CreateLiveViewParts();
    void FrmOscyloskopClose(TObject* Sender, TCloseAction& Action);
    void OnSettingsReadForLiveViews(TControllerEvent Code);
    void OnIdleRpmSlider(TObject* Sender);
    void ChooseChartColour(TObject* Sender);
    void SaveGaugeWindows(bool Release, bool Keep);
    std::unique_ptr<TControllerLock> FLock;
    std::unique_ptr<TAfrDisplay> FAfr;
    std::unique_ptr<TUnitSystemMenu> FUnits;
    std::unique_ptr<TNozzleCalcLink> FNozzle;
    std::unique_ptr<TOptionsDialogLink> FOptionsDialog;

    // Ports, connection, controller commands and calibration.
    void BuildConnectionParts();
    void BuildSideWindowParts();
    void BuildCalibrationPanel();
    void OnDeviceChanged(int Change);
    bool ConfirmCommand(int MessageKey);
    void ForceFuel(bool Gas);
    void OnCalibrationFailed();
    void OnCalibrationSucceeded();
    void OnCalibrationProgress();
    void OnCalibrationQuestion();
    void OnArchiveUploadStarted();
    // Loads an archive through the model; a damaged file is reported once.
    void LoadArchiveReported(const std::function<void()>& Load);
    std::unique_ptr<DeviceClass::TClassImageList> FClassImages;
    std::unique_ptr<TPortMenu> FPortMenu;
    std::unique_ptr<TDeviceChangeMonitor> FDeviceMonitor;
    std::unique_ptr<TArchiveDialogs> FArchiveDialogs;
    bool FCalibrationRunning = false;
    // The question the calibration message window asks; -1 none.
    int FCalibrationQuestion = -1;
    bool FWizardCalibration = false;
    bool FLoadingArchive = false;
    bool FArchiveUnreadableShown = false;
    // The pressure-check option follows only changes of the engine type.
    int FPressureControlMode = -1;

    void BuildErrorsAndInjectors();
    void menuHistoriaZmianSterownikaNoweOknoClick(TObject* Sender);
    std::unique_ptr<TEventTexts> FEventTexts;
    std::unique_ptr<TErrorsPage> FErrorsPage;
    std::unique_ptr<TObdPage> FObdPage;
    std::unique_ptr<TObdHandling> FObdHandling;
    std::unique_ptr<TServiceWindow> FServiceWindow;
    std::unique_ptr<TOperatingLog> FOperatingLog;
    std::unique_ptr<TChangeHistoryView> FChangeHistory;
    std::unique_ptr<TFreezeFrameView> FFreezeFrames;
    std::unique_ptr<TGasInjectorView> FGasInjectors;
    void BuildHelpParts();
    std::unique_ptr<TSupportReport> FSupportReport;
    std::unique_ptr<TUpdateDownload> FUpdateDownload;
    void BuildFirmwareParts();
    void OnSwitchPanelData(TControllerEvent Code);
    std::unique_ptr<TFirmwareCatalogue> FFirmwareCatalogue;
    std::unique_ptr<TFirmwarePage> FFirmwarePage;
    std::unique_ptr<TFirmwareLists> FFirmwareLists;
    std::unique_ptr<TFirmwareUploadStart> FFirmwareUpload;
};

extern TFrmGui* FrmGui;
