#pragma once
#include "controller/TControllerEvent.h"
#include "controller/TParametryPolaczenia.h"
#include "mainwindow/TProgramOptions.h"
#include "mainwindow/TWindowState.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TForm.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAdvStringGrid;
class TArchiveDialogs;
class TButton;
class TCustomImageList;
class TDeviceChangeMonitor;
class TFTDSerialPort;
class TFrmKalibracjaPomijanie;
class TFrmKalibracjaStart;
class TFrmWgrywanieUstawienPostep;
class TMorvLANPort;
class TPortMenu;
namespace DeviceClass {
class TClassImageList;
}
class TCircularProgress;
class TComboBox;
class TEdit;
class TFrmPGKomunikaty;
class TLabel;
class TMainMenu;
class TMemo;
class TMenuItem;
class TModelLinkWiring;
class TModulJezyka;
class TMorvConnection;
class TObslugaZasobow;
class TOpcjeProgramuRejestr;
class TPageControl;
class TCustomPanel;
using TPanel = TCustomPanel;
class TPngImage;
class TProgressBar;
class TSerialPort;
class TSterownik;
class TTabSheet;
class TTimer;
class TWinControl;

// The program's main window: the controller model and its link, the pages,
// the side panel's status panels and the message line. Every event of the
// model changes the window here; the window's modes (normal, connecting,
// firmware) follow the link.
class TFrmGui : public TForm {
    Q_OBJECT
public:
    explicit TFrmGui(TComponent* AOwner);
    ~TFrmGui() override;

    // One record of the message history.
    struct TZdarzeniaPG {
        QDateTime Time;
        // Length of the oscilloscope recording when the text was shown, in
        // seconds; NaN once the recording started again.
        double ScopeTime = 0;
        QString Text;
    };
    // The program's documents folder and language.
    struct TUstawieniaSystemowe {
        QString Folder;
        int Language = 3;
    };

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
    TEdit* edtInfoKMH;
    TPanel* Button10;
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
    const std::vector<std::unique_ptr<TPngImage>>& SwitchPanelImages() const { return FSwitchPanelImages; }
    const std::vector<std::unique_ptr<TPngImage>>& SwitchPanelLedImages() const { return FSwitchPanelLedImages; }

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
    void cbxInfoCzasDoPrzegladuChange(TObject* Sender);
    void ApplyTabVisibility(bool Rebuild);
    void ApplyFileModeToControls();
    void RequestFuelSwitch();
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

    // ---- message line and history
    void ShowInfoMessage(std::int32_t Tag);
    void SetInfoLine(std::int32_t Tag, const QString& Text);
    void ShowInfoText(const QString& Text);
    void ClearInfoMessage();
    void AddMessageHistory(const QString& Text);
    void ClearMessageScopeTimes();
    void RefreshMessageHistoryGrid();
    const std::vector<TZdarzeniaPG>& MessageHistory() const { return FMessageHistory; }
    void btnHistoriaKomunikatowClick(TObject* Sender);
    // The oscilloscope recording's length in milliseconds, as the history
    // records it; none until the oscilloscope page is built.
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
    const TUstawieniaSystemowe& SystemSettings() const { return FSystemSettings; }
    const TParametryPolaczenia& ConnectionParams() const { return FConnectionParams; }
    // The registry key of the program's values.
    static const QString OptionsKey;

    // ---- windows and the link
    void ShowChildWindow(TForm* Form, bool Show, TPosition Position, bool Translate);
    void OnLinkOpen(TObject* Sender, const QString& PortName, std::uint32_t Result);
    void menuPolaczRozlaczCaption(bool Connected);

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
    // replace both.
    QString ProgramFolder;
    std::function<bool(const QString& Url)> OpenUrl;
    void RescanPorts();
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
    void ShowNotConnected(TWinControl* Owner);
    bool RequireControllerOnline(TWinControl* Owner = nullptr);
    bool RequireConnection(TWinControl* Owner = nullptr);
    void menuOdczytajOscyloskopClick(TObject* Sender);
    void menuOdczytajUstawieniaClick(TObject* Sender);
    void menuZapiszUstawieniaClick(TObject* Sender);
    void menuSzybkieWgrywanieUstawien1Click(TObject* Sender);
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
    void SetCalibrationRunning(bool Running, bool Success);
    bool CalibrationRunning() const { return FCalibrationRunning; }
    void btnStopKalibracjaClick(TObject* Sender);
    void ShowCalibrationMessage(int Kind, const QString& Text);
    void CalibrationMessageButtonClick(TObject* Sender);
    void tmrKalibracjaKomunikatyPrzyciskiTimer(TObject* Sender);
    void ApplyPressureControlMode(int Mode);
    bool WizardCalibration() const { return FWizardCalibration; }
    int WizardValueCache() const { return FWizardValueCache; }

protected:
    void DoCreate() override;
    // The pages and panels keep below the menu bar.
    void AdjustClientRect(TRect& Rect) const override;
    void DoShow() override;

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
    void DarkenTitleBars();
    void BindLink();
    static std::vector<std::unique_ptr<TPngImage>> LoadPictures(int FirstId, int Count);
    void OpenProgramKey();

    // Parts of the event dispatch.
    void OnIdentification(TControllerEvent Code);
    void OnLiveFrame();
    void OnLinkClosed(std::intptr_t Data);
    void CountErrors();
    void OnDeviceMenus();
    void OnArchiveBlockConfirmed();
    void OnUploadEnded(std::intptr_t State, TMemo* Memo, TProgressBar* Bar);
    void CheckWizardAfterHistory();
    void Warn(int MessageKey, const QString& Suffix = QString());
    void OpenPageOnConnected();
    void ActivatePage(TTabSheet* Page);
    // A text of section 10 or 11.
    QString Text(int Section, int Key) const;
    QString WaitReasonText(int Item, std::int32_t& Tag) const;
    void SetPanel(TPanel* Panel, TColor Colour, const QString& Text);

    std::unique_ptr<TObslugaZasobow> FResources;
    std::unique_ptr<TModulJezyka> FLanguageModule;
    std::unique_ptr<TOpcjeProgramuRejestr> FOptions;
    std::unique_ptr<TSterownik> FController;
    std::unique_ptr<TModelLinkWiring> FWiring;
    TFrmPGKomunikaty* FHistoryWindow = nullptr;
    std::vector<std::unique_ptr<TPngImage>> FSwitchPanelImages;
    std::vector<std::unique_ptr<TPngImage>> FSwitchPanelLedImages;

    TProgramOptions FProgramOptions;
    TProgramOptions FOptionsBackup;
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

    // Ports, connection, controller commands and calibration.
    void BuildConnectionParts();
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
    int FWizardValueCache = -1;
    bool FLoadingArchive = false;
    bool FArchiveUnreadableShown = false;
    // The pressure-check option follows only changes of the engine type.
    int FPressureControlMode = -1;
};

extern TFrmGui* FrmGui;
