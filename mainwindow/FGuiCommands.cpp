// Connecting through the chosen port, archives, and the commands the user
// sends to the controller.
#include "controller/SettingsTable.h"
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "link/TFTDSerialPort.h"
#include "link/TMorvConnection.h"
#include "link/TMorvLANPort.h"
#include "link/TSerialPort.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTimer.h"

#include <QFileInfo>

using LanguageKeys::PackTag;

namespace {

const QString MessageCaption = QStringLiteral("PELM VUSK");
// Key of the text the connection menu item carries while it offers to connect; its tag is compared
// with this to learn what a click means.
constexpr int ConnectText = 20;
constexpr int NoLastConnection = 59;
constexpr int NotConnected = 25;
// Settings address compared with its default before a factory reset.
constexpr int SwitchTypeAddress = 112;
constexpr int SoundTest = 3;

} // namespace

// One menu item both connects and disconnects. Any tag other than the connect text means there is
// a session to end.
void TFrmGui::menuPolaczRozlaczClick(TObject* Sender)
{
    if (menuPolaczRozlacz->Tag() != PackTag(10, ConnectText, 3)) {
        EndSession();
        return;
    }
    if (FConnectionParams.Chosen.PortKind != 0) {
        bool after = false;
        for (int i = 0; i < menuPolaczenie->Count(); ++i) {
            TMenuItem* item = menuPolaczenie->Items(i);
            // Only entries below BlueTooth1 count, because the flag is raised after the test and
            // so skips that entry itself. The first ticked one with a port kind is connected
            // again; if none is left, the code goes on to the Bluetooth search.
            if (after && item->Tag() != 0 && item->Checked()) {
                SelectPort(item);
                return;
            }
            after = after || item == BlueTooth1;
        }
    }
    // Paired modules found meanwhile come into the connection menu.
    StartBluetoothInstall();
    // A call without a sender and without an earlier choice stays silent; a click by the user
    // always gets the message.
    if (Sender || FConnectionParams.Chosen.PortKind != 0)
        Dialogs().MessageBox(this, Text(11, NoLastConnection), MessageCaption, MB_OK | MB_ICONWARNING);
}

void TFrmGui::SelectPort(TObject* Sender)
{
    // The sender must be a menu item of a port: its tag holds the port kind and its hint the port
    // name. Both are copied here because the item may not outlive the close below.
    auto* item = static_cast<TMenuItem*>(Sender);
    const std::int32_t kind = static_cast<std::int32_t>(item->Tag());
    const QString name = item->Hint();
    FConnectionParams.Chosen = { name, kind };
    MorvConnection1->SetPortName(name);
    // The close rescans the ports and may free or reuse this item: the item
    // to tick is looked up afresh by kind and name.
    MorvConnection1->Close();
    // The port object is exchanged only after the close, so the connection closes the port it had
    // in use. Kinds other than FTDI and WLAN use the common serial port.
    if (kind == TPortMenu::pkFtdi) {
        FTDSerialPort1->SetPortName(name);
        MorvConnection1->SetCommPort(FTDSerialPort1);
    } else if (kind == TPortMenu::pkWlan) {
        MorvLANPort1->SetPortName(name);
        MorvConnection1->SetCommPort(MorvLANPort1);
    } else {
        MorvConnection1->SetCommPort(SerialPort1);
    }
    for (int i = 0; i < menuPolaczenie->Count(); ++i) {
        TMenuItem* port = menuPolaczenie->Items(i);
        if (port->Tag() == kind && port->Hint() == name && port->RadioItem())
            port->SetChecked(true);
    }
    // The chosen port shows its ring from now on, the grey one first.
    UpdatePortMenuIcons(true);
    StartSession();
}

// Values detected in an earlier session are dropped before connecting, so the wizard cannot take
// them for those of the new controller.
void TFrmGui::StartSession()
{
    FWizardDetected->Forget();
    PairCurrentBluetoothPort();
    FController->Connect();
    ApplyFileModeToControls();
}

void TFrmGui::EndSession()
{
    FController->Disconnect();
    ReportVisiblePanels();
}

void TFrmGui::ShowNotConnected(TWinControl* Owner)
{
    // Without an owner the message belongs to the main window.
    Dialogs().MessageBox(Owner ? Owner : this, Text(11, NotConnected), MessageCaption, MB_OK | MB_ICONWARNING);
}

// Asks for an identified controller and tells the user if there is none, so callers simply give up
// on false. RequireConnection asks only the connection, whether or not a controller has been
// identified.
bool TFrmGui::RequireControllerOnline(TWinControl* Owner)
{
    if (FController->Identified())
        return true;
    ShowNotConnected(Owner);
    return false;
}

bool TFrmGui::RequireConnection(TWinControl* Owner)
{
    if (MorvConnection1->IsValid())
        return true;
    ShowNotConnected(Owner);
    return false;
}

// Load must do its work before it returns, since the flags that mark a running load are cleared
// right after it.
void TFrmGui::LoadArchiveReported(const std::function<void()>& Load)
{
    // A damaged file is both unreadable and invalid to the model: the user
    // hears of it once.
    FLoadingArchive = true;
    FArchiveUnreadableShown = false;
    Load();
    FLoadingArchive = false;
    FArchiveUnreadableShown = false;
    ReportVisiblePanels();
}

void TFrmGui::menuOdczytajOscyloskopClick(TObject*)
{
    LoadArchiveReported([this] { FController->Archives().OpenRecordingArchive(); });
}

void TFrmGui::menuOdczytajUstawieniaClick(TObject*)
{
    LoadArchiveReported([this] { FController->Archives().OpenSettingsArchive(); });
}

void TFrmGui::menuZapiszUstawieniaClick(TObject*)
{
    FController->Archives().SaveSettingsArchive();
}

void TFrmGui::menuSzybkieWgrywanieUstawien1Click(TObject*)
{
    if (RequireControllerOnline())
        LoadArchiveReported([this] { FController->Archives().QuickUploadSettings(); });
}

// True means the path was handed to the archives, not that the file could be loaded; only an empty
// path gives false.
bool TFrmGui::OpenDocumentFile(const QString& Path)
{
    if (Path.isEmpty())
        return false;
    // Only the part after the last dot counts, and case does not: "a.b.SET" is taken as ".set".
    // Any other ending leaves the kind at -1, which LoadArchive receives as it is.
    const QString extension = QLatin1Char('.') + QFileInfo(Path).suffix();
    int kind = -1;
    if (QString::localeAwareCompare(extension.toLower(), QStringLiteral(".scope")) == 0)
        kind = 1;
    else if (QString::localeAwareCompare(extension.toLower(), QStringLiteral(".set")) == 0)
        kind = 0;
    LoadArchiveReported([&] { FController->Archives().LoadArchive(kind, Path, false); });
    return true;
}

void TFrmGui::menuInformacjeSterownikClick(TObject*)
{
    // Ignored during a firmware update or while connecting, so the page cannot be changed under
    // either.
    if (!FFirmwareMode && !FConnectingMode)
        ActivatePage(tbsSterownikInformacje);
}

void TFrmGui::menuAktualizacjaFirmwareClick(TObject*)
{
    if (!FFirmwareMode && !FConnectingMode)
        ActivatePage(tbsFirmware);
}

bool TFrmGui::ConfirmCommand(int MessageKey)
{
    return Dialogs().MessageBox(this, Text(11, MessageKey), MessageCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void TFrmGui::btnKasujBledyClick(TObject*)
{
    // The connection is checked first, so nobody is asked to confirm a command that cannot be
    // sent.
    if (RequireControllerOnline() && ConfirmCommand(4))
        FController->SendEraseErrors();
}

void TFrmGui::menuTestBeeperaClick(TObject*)
{
    if (RequireControllerOnline())
        FController->PlayTestSound(SoundTest);
}

void TFrmGui::menuTestCentralkiClick(TObject*)
{
    if (RequireControllerOnline())
        TestSwitchPanel();
}

void TFrmGui::TestSwitchPanel()
{
    FController->StartSwitchPanelTest();
}

void TFrmGui::ForceFuel(bool Gas)
{
    if (!RequireControllerOnline())
        return;
    // Reported through the same handler as the controller's own events, so the user sees the usual
    // message. It comes before the question, which would be pointless if the firmware lacks the
    // function.
    if (!FController->Capabilities().SupportsForcedFuelSwitch()) {
        OnControllerEvent(ceSwitchTestNeedsFirmware, 0, 0);
        return;
    }
    if (Dialogs().MessageBox(this, Text(11, 84), MessageCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (Gas)
        FController->ForceGas();
    else
        FController->ForcePetrol();
}

void TFrmGui::menuSzybkiGazClick(TObject*)
{
    ForceFuel(true);
}

void TFrmGui::menuSzybkaBenzynaClick(TObject*)
{
    ForceFuel(false);
}

void TFrmGui::menuTestSzczelnosciClick(TObject*)
{
    // The test can be refused even by an identified controller; a false result is what brings up
    // the message.
    if (RequireControllerOnline() && !FController->StartTightnessTest())
        Dialogs().MessageBox(this, Text(11, 13), MessageCaption, MB_OK | MB_ICONWARNING);
}

void TFrmGui::btnNastawyFabryczneClick(TObject*)
{
    // While the program searches the model refuses the command and names it,
    // as it does an edit of the settings.
    if ((!FController->WaitsForController() && !RequireControllerOnline()) || !ConfirmCommand(10))
        return;
    using namespace SettingsTable;
    // Limits holds LimitsEntry values for each address, so the address is multiplied by that size
    // and the offset of the default added. A difference means the reset would change the switch
    // type, and the user has to agree to that separately.
    const bool switchTypeChanged = FController->Settings[SwitchTypeAddress]
        != FController->Limits[SwitchTypeAddress * LimitsEntry + LimitDefault];
    if (switchTypeChanged
        && Dialogs().MessageBox(this, Text(11, 103), MessageCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // The menu caption names the write; the ampersand that marks its shortcut letter is removed.
    FController->SendFactorySettings(TWriteName(QString(Nastawyfabryczne1->Caption()).remove(QLatin1Char('&'))));
}

void TFrmGui::menuMasterSlaveClick(TObject*)
{
    // The ticks follow what the controller reports as selected, not what was clicked. With a
    // selection other than 1 or 2 neither is ticked.
    menuMaster->SetChecked(FController->SelectedController() == 1);
    menuSlave->SetChecked(FController->SelectedController() == 2);
}

void TFrmGui::menuMasterClick(TObject*)
{
    FController->SelectDevice(1);
    menuMasterSlaveClick(nullptr);
}

void TFrmGui::menuSlaveClick(TObject*)
{
    FController->SelectDevice(2);
    menuMasterSlaveClick(nullptr);
}

void TFrmGui::tmrNastawyDomyslneTimer(TObject*)
{
    // Stopped before the message box opens: the box waits for the user, and a running timer could
    // fire again meanwhile and open another.
    tmrNastawyDomyslne->SetEnabled(false);
    Dialogs().MessageBox(this, Text(11, 9), MessageCaption, MB_OK | MB_ICONINFORMATION);
}
