// The help menu's documentation and About window, the update check's menu
// item and timer, and the support report's menu item.
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/LanguageLocale.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TUpdateDownload.h"
#include "pages/MakerContacts.h"
#include "pages/ParseBuildDate.h"
#include "pages/TFrmAbout.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTimer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {

// Section 11: the documentation folder is missing; it is there, but there
// is no opener, or the opener opened nothing; the same for a link of the
// About window.
constexpr int NoDocumentation = 310;
constexpr int DocumentationNoOpener = 320, DocumentationOpenedNothing = 322;
constexpr int LinkNoOpener = 324, LinkOpenedNothing = 325;

} // namespace

// Creates the About window, the support report and the update download before any menu item is
// connected, because the handlers store plain pointers taken from these owners. The report and
// download objects must therefore outlive the menu items and the timer that call into them.
// TranslateSecondaryWindows also reads FSupportReport without a null test, so this has to run
// before the first language change.
void TFrmGui::BuildHelpParts()
{
    FrmAbout = new TFrmAbout(this);
    // A link serves both as the address to open and as the text shown in a warning. The About
    // window is passed as owner because it is shown modally, and the message has to belong to it
    // rather than to the main form behind it.
    FrmAbout->OpenUrl = [this](const QString& Url) { OpenOrWarn(FrmAbout, Url, Url, LinkNoOpener, LinkOpenedNothing); };
    FSupportReport = std::make_unique<TSupportReport>(*this);
    FUpdateDownload = std::make_unique<TUpdateDownload>(*this);
    menuOProgramie->OnClick = TNotifyEvent(this, &TFrmGui::ShowAboutWindow);
    menuDokumentacja->OnClick = TNotifyEvent(this, &TFrmGui::menuDokumentacjaClick);
    menuWyslijZgloszenie->OnClick = TNotifyEvent(FSupportReport.get(), &TSupportReport::PrepareReport);
    // One handler serves both the menu item and the timer, so a check started by hand and one
    // started by the timer take the same path.
    const TNotifyEvent noCheck(FUpdateDownload.get(), &TUpdateDownload::menuSprawdzAktualizacjeClick);
    menuSprawdzAktualizacje->OnClick = noCheck;
    tmrSprawdzAktualizacjeOnline->SetOnTimer(noCheck);
}

// The window is created once and refilled at every opening, so its texts follow the language and
// the driver version known at that moment.
void TFrmGui::ShowAboutWindow(TObject*)
{
    TFrmAbout& about = *FrmAbout;
    about.ShowPicture();
    const QString version = QStringLiteral(PELM_VERSION);
    about.lblNazwaProgramu->SetCaption(QStringLiteral("PELM VUSK ver. %1").arg(version));
    about.lblNazwaProducenta->SetCaption(MakerContacts::Name);
    about.lblWersjaProgramu->SetCaption(version);
    // The date is the day on which this source file was compiled, not the day of the last link. It
    // is parsed first so that it can be written in the short format of the current language; the
    // time below is shown just as the compiler gives it.
    about.lblDataKompilacji->SetCaption(LanguageLocale::Of(FLanguageModule->CurrentLanguage())
                                            .toString(ParseBuildDate(QStringLiteral(__DATE__)), QLocale::ShortFormat));
    about.lblGodzinaKompilacji->SetCaption(QStringLiteral(__TIME__));
    about.lblJezykAplikacji->SetCaption(FLanguageModule->GetText(QStringLiteral("0"), QStringLiteral("2")));
    about.lblWersjaJezyka->SetCaption(FLanguageModule->GetText(QStringLiteral("0"), QStringLiteral("1")));
    // The driver rows only once an FTDI cable told its driver's version.
    const std::uint32_t driver = FController->DriverVersion();
    about.Panel13->SetVisible(driver != 0);
    about.Panel14->SetVisible(driver != 0);
    about.lblSterownikiAktualne->SetCaption(TSterownik::DriverVersionText(driver));
    about.lblSterownikiZalecane->SetCaption(TSterownik::RecommendedDriverVersionText());
    about.lblCopyRight->SetCaption(
        about.lblNazwaProducenta->Caption().isEmpty() ? QString() : MakerContacts::CopyrightLine);
    about.SetPosition(poOwnerFormCenter);
    FLanguageModule->TranslateForm(&about);
    Dialogs().ShowModal(&about);
}

void TFrmGui::menuDokumentacjaClick(TObject*)
{
    const QString folder = QDir(ProgramFolder).filePath(QStringLiteral("Docs"));
    // Also true when something named Docs exists but is a plain file, so that case gets the same
    // message as a missing folder.
    if (!QFileInfo(folder).isDir()) {
        Dialogs().MessageBox(this, Text(11, NoDocumentation) + QStringLiteral("\n") + folder,
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The opener gets a file URL, while a warning shows the plain folder path.
    OpenOrWarn(this, QUrl::fromLocalFile(folder).toString(), folder, DocumentationNoOpener, DocumentationOpenedNothing);
}

// There are two ways to fail: OpenUrl is empty or returns false, which warns with NoOpener at
// once, or it accepts the address and later reports through the callback that nothing opened,
// which warns with OpenedNothing.
void TFrmGui::OpenOrWarn(QWidget* Owner, const QString& Url, const QString& Shown, int NoOpener, int OpenedNothing)
{
    // Shown is captured by value and the lambda is copied into the callback, so the text stays
    // valid if the callback runs after this function has returned. Owner and the form are held
    // only as pointers and must still exist then.
    const auto warn = [this, Owner, Shown](int Message) {
        const QString text = Text(11, Message);
        // A text with a %1 takes the address in that place; any other text gets it on a line of
        // its own. With Shown "C:/Docs", "No program for %1" becomes "No program for C:/Docs".
        Dialogs().MessageBox(Owner,
            text.contains(QStringLiteral("%1")) ? text.arg(Shown) : text + QLatin1Char('\n') + Shown,
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
    };
    if (!OpenUrl || !OpenUrl(Url, [warn, OpenedNothing] { warn(OpenedNothing); }))
        warn(NoOpener);
}
