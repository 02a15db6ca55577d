// The connection menu's ports, the device changes that refresh them, and the
// driver and Bluetooth helpers of the menus.
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "link/TClassImageList.h"
#include "link/TCommEnumerator.h"
#include "link/TFTDSerialPort.h"
#include "link/TMorvConnection.h"
#include "link/TMorvLANPort.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TFlagPictures.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TPortRingPictures.h"
#include "platform/devices/TDeviceChangeMonitor.h"
#include "platform/devices/TUdevEventSource.h"
#include "platform/system/TUrlOpener.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMainMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

using LanguageKeys::PackTag;

namespace {

// Device-change messages and the port device type, as the system's.
constexpr std::uintptr_t DevNodesChanged = 0x0007;
constexpr std::uintptr_t DeviceArrival = 0x8000;
constexpr std::uintptr_t DeviceRemoveComplete = 0x8004;
constexpr std::int32_t DeviceTypePort = 3;
// Section 11: no README beside the program; the README is there, but there
// is no opener, or the opener opened nothing.
constexpr int DriverNotFound = 40;
constexpr int ReadmeNoOpener = 321, ReadmeOpenedNothing = 323;
// The README section that tells how to give the program the cables.
constexpr const char* CableAccessAnchor = "cable-access";

// The item is handed to Owner but stands in no menu until the caller inserts or adds it, and it
// has no click handler yet. A caption of "-" makes a separator, as in the VCL.
TMenuItem* MenuItem(TComponent* Owner, const char* Name, const QString& Caption, std::int32_t Tag)
{
    auto* item = new TMenuItem(Owner);
    item->SetName(QString::fromLatin1(Name));
    item->SetCaption(Caption);
    item->SetTag(Tag);
    return item;
}

} // namespace

// Creates the ports, the menu items that are not part of the form's own menus, the port menu and
// the device monitor. The menus filled here, such as menuPolaczenie and menuProgram, and the
// controller must already exist. Most callbacks look up members when they are called, so they
// follow later changes of the connection and the options.
void TFrmGui::BuildConnectionParts()
{
    // InstallDriver looks for the README in this folder.
    ProgramFolder = QCoreApplication::applicationDirPath();
    OpenUrl = [this](const QString& Url, const std::function<void()>& NotOpened) {
        return TUrlOpener::Open(Url, this, NotOpened);
    };

    FTDSerialPort1 = new TFTDSerialPort(this);
    FTDSerialPort1->SetName(QStringLiteral("FTDSerialPort1"));
    FTDSerialPort1->SetSynchronousOpen(false);
    MorvLANPort1 = new TMorvLANPort(this);
    MorvLANPort1->SetName(QStringLiteral("MorvLANPort1"));
    MorvLANPort1->OnModemListUpdate = TNotifyEvent(this, &TFrmGui::MorvLANPort1ModemListUpdate);

    ScanPorts1 = MenuItem(this, "ScanPorts1", QStringLiteral("Поиск портов"), PackTag(10, 114, 3));
    ScanPorts1->OnClick = TNotifyEvent(this, &TFrmGui::ScanPorts1Click);
    N4 = MenuItem(this, "N4", QStringLiteral("-"), 0);
    // N4 and the autosearch item are hidden but still take their places in the menu, so the
    // positions used below count them.
    N4->SetVisible(false);
    menuAutowyszukiwanie = MenuItem(this, "menuAutowyszukiwanie", QStringLiteral("Autosearch"), 0);
    menuAutowyszukiwanie->SetVisible(false);
    menuPolaczRozlacz->OnClick = TNotifyEvent(this, &TFrmGui::menuPolaczRozlaczClick);
    // The item at place 0 stays first. Each insert pushes the later ones down, which leaves the
    // scan item at 1, N4 at 2, autosearch at 3 and menuMasterSlave at 4, with the items that stood
    // at 1 and after now starting at 5.
    menuPolaczenie->Insert(1, ScanPorts1);
    menuPolaczenie->Insert(2, N4);
    menuPolaczenie->Insert(3, menuAutowyszukiwanie);
    // The port items follow the Bluetooth item: nothing else may.
    menuPolaczenie->Insert(4, menuMasterSlave);
    BTDevWizard = MenuItem(this, "BTDevWizard", QStringLiteral("Мастер устройств"), PackTag(10, 115, 3));
    BTDevWizard->OnClick = TNotifyEvent(this, &TFrmGui::BTDevWizardClick);
    BlueTooth1->Add(BTDevWizard);
    menuMaster = MenuItem(this, "menuMaster", QStringLiteral("Master"), 60);
    menuMaster->SetRadioItem(true);
    menuMaster->OnClick = TNotifyEvent(this, &TFrmGui::menuMasterClick);
    menuSlave = MenuItem(this, "menuSlave", QStringLiteral("Slave"), 61);
    menuSlave->SetRadioItem(true);
    menuSlave->OnClick = TNotifyEvent(this, &TFrmGui::menuSlaveClick);
    menuMasterSlave->Add(menuMaster);
    menuMasterSlave->Add(menuSlave);
    // The pair's items are ticked as the submenu opens.
    QObject::connect(menuMasterSlave->SubMenu(), &QMenu::aboutToShow, this, [this] { menuMasterSlaveClick(nullptr); });

    menuOdczytajUstawienia = MenuItem(this, "menuOdczytajUstawienia", QStringLiteral("Открыть настройки"), 62);
    // HandleHotKey also answers Ctrl+O, and Ctrl+S for the item below, except while the scope page
    // is active. A change of either shortcut has to be made in both places.
    menuOdczytajUstawienia->SetShortCut((Qt::CTRL | Qt::Key_O).toCombined());
    menuOdczytajUstawienia->OnClick = TNotifyEvent(this, &TFrmGui::menuOdczytajUstawieniaClick);
    menuZapiszUstawienia = MenuItem(this, "menuZapiszUstawienia", QStringLiteral("Сохранить настройки"), 63);
    menuZapiszUstawienia->SetShortCut((Qt::CTRL | Qt::Key_S).toCombined());
    menuZapiszUstawienia->OnClick = TNotifyEvent(this, &TFrmGui::menuZapiszUstawieniaClick);
    menuOdczytajOscyloskop
        = MenuItem(this, "menuOdczytajOscyloskop", QStringLiteral("Открыть запись осциллографа"), 64);
    menuOdczytajOscyloskop->OnClick = TNotifyEvent(this, &TFrmGui::menuOdczytajOscyloskopClick);
    menuSzybkieWgrywanieUstawien1
        = MenuItem(this, "menuSzybkieWgrywanieUstawien1", QStringLiteral("Быстрая загрузка настроек"), 65);
    menuSzybkieWgrywanieUstawien1->OnClick = TNotifyEvent(this, &TFrmGui::menuSzybkieWgrywanieUstawien1Click);
    // Counting up from 0 puts the five items ahead of those already in the menu, in the order
    // listed, with the separator last.
    int place = 0;
    for (TMenuItem* item : { menuOdczytajUstawienia, menuZapiszUstawienia, menuOdczytajOscyloskop,
             menuSzybkieWgrywanieUstawien1, MenuItem(this, "N2", QStringLiteral("-"), 0) })
        menuProgram->Insert(place++, item);

    menuInformacjeSterownik = MenuItem(this, "menuInformacjeSterownik", QStringLiteral("Информация о контроллере"), 66);
    menuInformacjeSterownik->OnClick = TNotifyEvent(this, &TFrmGui::menuInformacjeSterownikClick);
    menuAktualizacjaFirmware = MenuItem(this, "menuAktualizacjaFirmware", QStringLiteral("Обновление firmware"), 67);
    menuAktualizacjaFirmware->OnClick = TNotifyEvent(this, &TFrmGui::menuAktualizacjaFirmwareClick);
    Nastawyfabryczne1 = MenuItem(this, "Nastawyfabryczne1", QStringLiteral("Заводские настройки"), 68);
    Nastawyfabryczne1->OnClick = TNotifyEvent(this, &TFrmGui::btnNastawyFabryczneClick);
    // Added at the end, so the separator divides these three from the items the menu already has.
    for (TMenuItem* item : { MenuItem(this, "N3", QStringLiteral("-"), 0), Nastawyfabryczne1, menuInformacjeSterownik,
             menuAktualizacjaFirmware })
        menuSterownik->Add(item);
    menuTestCentralki->OnClick = TNotifyEvent(this, &TFrmGui::menuTestCentralkiClick);
    menuSzybkiGaz->OnClick = TNotifyEvent(this, &TFrmGui::menuSzybkiGazClick);
    menuSzybkaBenzyna->OnClick = TNotifyEvent(this, &TFrmGui::menuSzybkaBenzynaClick);
    menuTestSzczelnosci->OnClick = TNotifyEvent(this, &TFrmGui::menuTestSzczelnosciClick);
    menuTestBeepera->OnClick = TNotifyEvent(this, &TFrmGui::menuTestBeeperaClick);
    tmrNastawyDomyslne->SetOnTimer(TNotifyEvent(this, &TFrmGui::tmrNastawyDomyslneTimer));

    menuPomoc = MenuItem(this, "menuPomoc", QStringLiteral("Помощь"), 69);
    menuInstalujFTDI = MenuItem(this, "menuInstalujFTDI", QStringLiteral("Установка драйвера FTDI"), 70);
    menuInstalujFTDI->OnClick = TNotifyEvent(this, &TFrmGui::menuInstalujFTDIClick);
    menuInstalacjaPL2303 = MenuItem(this, "menuInstalacjaPL2303", QStringLiteral("Установка драйвера PL2303"), 71);
    menuInstalacjaPL2303->OnClick = TNotifyEvent(this, &TFrmGui::menuInstalacjaPL2303Click);
    menuDokumentacja = MenuItem(this, "menuDokumentacja", QStringLiteral("Документация"), 91);
    menuOProgramie = MenuItem(this, "menuOProgramie", QStringLiteral("О программе"), 92);
    MainMenu->Items()->Add(menuPomoc);
    for (TMenuItem* item : { menuInstalujFTDI, menuInstalacjaPL2303, MenuItem(this, "N6", QStringLiteral("-"), 0),
             menuDokumentacja, menuOProgramie })
        menuPomoc->Add(item);

    imglstFlagi = new TCustomImageList(this);
    imglstFlagi->SetName(QStringLiteral("imglstFlagi"));
    // The rings take image indexes 0 to 2, so the flags start at 3: the flag of FirstId is image
    // 3, the next one image 4. Another picture added in front would shift all of them.
    for (int ring = 0; ring < 3; ++ring)
        imglstFlagi->Add(TPortRingPictures::Picture(ring));
    // The language menu's flags follow the rings, in the order of the ids.
    for (int id = TFlagPictures::FirstId; id <= TFlagPictures::LastId; ++id)
        imglstFlagi->Add(TFlagPictures::Picture(id));
    MenuImages = new TCustomImageList(this);
    MenuImages->SetName(QStringLiteral("MenuImages"));
    MainMenu->SetImages(MenuImages);

    FClassImages = std::make_unique<DeviceClass::TClassImageList>();
    // The form keeps ownership of FClassImages and only lends the pointer, so the images are made
    // first. OnDeviceChange updates that same object in place instead of replacing it.
    FPortMenu = std::make_unique<TPortMenu>(BlueTooth1, MenuImages, imglstFlagi, FClassImages.get());
    // The menu gets its ports through these three sources: serial ports, FTDI cables and the
    // modules that MorvLANPort1 has found.
    FPortMenu->Sources.SerialPorts = [](TPortMenu::TPortList& List) { TCommEnumerator::GetPortList(List, true); };
    FPortMenu->Sources.FtdiCables = [](TPortMenu::TPortList& List) { TCommEnumerator::GetFTDIPortList(List); };
    FPortMenu->Sources.WlanModules = [this] { return MorvLANPort1->GetDeviceList(); };
    FPortMenu->Selected = [this] { return FConnectionParams.Chosen; };
    // Works out the ring from the connection's state at the time of the call. No port, or one that
    // is not valid, counts as closed; a valid port is connected or merely open.
    FPortMenu->LinkRing = [this] {
        const TCommPort* port = MorvConnection1->GetCommPort();
        if (!port || !port->IsValid())
            return TPortMenu::rnClosed;
        // Either sign is enough: stage 10 gives a connected ring whatever the link result, and
        // stage 9 does so only with result 3, otherwise the ring shows an open port.
        const bool connected = FController->ConnectStage() >= 10 || FController->LinkResult() == 3;
        return connected ? TPortMenu::rnConnected : TPortMenu::rnOpen;
    };
    FPortMenu->OnSelect = TNotifyEvent(this, &TFrmGui::SelectPort);
    FPortMenu->OnLog = [this](const QString& Text, std::uint32_t Colour) { WriteLogText(Text, Colour); };

    FDeviceMonitor = std::make_unique<TDeviceChangeMonitor>(std::make_unique<TUdevEventSource>());
    // The change travels as an int, and OnDeviceChanged casts it back. A change of nodes ends in
    // StartBluetoothInstall, so FBluetooth, which BuildNavigation makes, has to exist before the
    // first one arrives.
    FDeviceMonitor->OnChange = [this](TDeviceChange Change) { OnDeviceChanged(static_cast<int>(Change)); };

    // The dialogs get a function instead of finished strings, so each text is looked up when it is
    // needed.
    FArchiveDialogs = std::make_unique<TArchiveDialogs>(*FController, this,
        [this](int Section, int Key) { return Text(Section, Key); });
    BuildCalibrationPanel();
}

// Shared by the scan item of the menu and by the general change of device nodes. The arrival or
// removal of a single port refreshes the list without starting the Bluetooth part again.
void TFrmGui::RescanPorts()
{
    FPortMenu->RefreshPortList(true);
    StartBluetoothInstall();
}

// Start is called whether pairing is on or off and is told which. Callers that change the option
// must have stored it in FProgramOptions before.
void TFrmGui::StartBluetoothInstall()
{
    FBluetooth->Start(FProgramOptions.BluetoothAutoPairing);
}

// Replaces the pairing object that BuildNavigation made for the system bus, and the old one is
// destroyed. The new one is not started here; that takes a call of StartBluetoothInstall.
void TFrmGui::PairThrough(const QDBusConnection& Bus)
{
    FBluetooth = std::make_unique<TBluetoothPairing>(Bus);
}

// Hands over a copy of the ports the menu holds now, without scanning again. It does not look at
// the auto pairing option; PairCurrentBluetoothPort does that.
void TFrmGui::PairBluetoothPortByName(const QString& Name)
{
    const TPortMenu::TPortList& ports = FPortMenu->Ports();
    FBluetooth->PairPortByName(Name, { ports.begin(), ports.end() });
}

void TFrmGui::PairCurrentBluetoothPort()
{
    if (FProgramOptions.BluetoothAutoPairing)
        PairBluetoothPortByName(MorvConnection1->PortName());
}

void TFrmGui::UpdatePortMenuIcons(bool RebuildImages)
{
    FPortMenu->UpdateIcons(RebuildImages);
}

// Translates the monitor's changes into the message and device type pairs that OnDeviceChange
// understands. NodesChanged, for example, becomes 0x0007 with type 0, and PortArrival becomes
// 0x8000 with type 3.
void TFrmGui::OnDeviceChanged(int Change)
{
    switch (static_cast<TDeviceChange>(Change)) {
    case TDeviceChange::NodesChanged:
        OnDeviceChange(DevNodesChanged, 0);
        break;
    case TDeviceChange::PortArrival:
        OnDeviceChange(DeviceArrival, DeviceTypePort);
        break;
    case TDeviceChange::PortRemoval:
        OnDeviceChange(DeviceRemoveComplete, DeviceTypePort);
        break;
    case TDeviceChange::None:
        break;
    }
}

void TFrmGui::OnDeviceChange(std::uintptr_t WParam, std::int32_t DeviceType)
{
    // Tested before the device type, because this message comes with type 0 and the port check
    // below would drop it.
    if (WParam == DevNodesChanged) {
        RescanPorts();
        return;
    }
    if (DeviceType != DeviceTypePort)
        return;
    if (WParam == DeviceArrival) {
        // The class images are brought up to date before the refresh, as the port menu was built
        // on this same object.
        FClassImages->Update();
        FPortMenu->RefreshPortList(false);
    } else if (WParam == DeviceRemoveComplete) {
        FPortMenu->RefreshPortList(true);
    }
}

void TFrmGui::ScanPorts1Click(TObject*)
{
    RescanPorts();
}

// The LAN port reports its modules by this event, and the refresh can then fetch them through the
// WlanModules source.
void TFrmGui::MorvLANPort1ModemListUpdate(TObject*)
{
    FPortMenu->RefreshPortList(true);
}

void TFrmGui::BTDevWizardClick(TObject*)
{
    // There is no system picker of Bluetooth devices: devices are paired and
    // bound by the system's own tools (README).
}

// The driver's file name is ignored, so both driver items of the help menu lead to the same
// section of the README.
void TFrmGui::InstallDriver(const QString&)
{
    // No driver is installed here: the README beside the program tells how
    // to give the user the serial ports and the FTDI cable.
    const QString readme = QDir(ProgramFolder).filePath(QStringLiteral("README.md"));
    if (QFileInfo::exists(readme)) {
        QUrl url = QUrl::fromLocalFile(readme);
        url.setFragment(QString::fromLatin1(CableAccessAnchor));
        // The two message keys tell apart a system without an opener and an opener that opened
        // nothing.
        OpenOrWarn(this, url.toString(), readme, ReadmeNoOpener, ReadmeOpenedNothing);
        return;
    }
    // Reached only when no README stands beside the program.
    Dialogs().MessageBox(this, Text(11, DriverNotFound), QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
}

void TFrmGui::menuInstalujFTDIClick(TObject*)
{
    InstallDriver(QStringLiteral("Ftdi.exe"));
}

void TFrmGui::menuInstalacjaPL2303Click(TObject*)
{
    InstallDriver(QStringLiteral("PL2303.exe"));
}

// Text is dropped, not kept for later, while the controller has no log handler. The port menu's
// messages come through here too.
void TFrmGui::WriteLogText(const QString& LogText, std::uint32_t Colour)
{
    if (FController->HasLogHandler())
        FController->LogText(LogText, Colour);
}
