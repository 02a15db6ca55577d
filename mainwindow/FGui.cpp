/*
 * Puts the main window together and handles link opening, progress display and child-window
 * placement. The constructor sets the order: widgets first, then the shared services, then the
 * controller model, then the link bound to that model, and after these the views and page parts.
 * The result of opening a port arrives at OnLinkOpen, which records it and passes it on to the
 * model. ShowProgressBar and SetProgressPosition work on the same two bars, the first choosing the
 * mode and the second moving them on. Children made with this window as owner are kept as plain
 * pointers, the other parts in unique_ptr members.
 */
#include "mainwindow/FGui.h"
#include "mainwindow/TAfrDisplay.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TOptionsDialogLink.h"
#include "mainwindow/TServiceWindow.h"
#include "mainwindow/TUnitSystemMenu.h"

#include "controller/TModelLinkWiring.h"
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/SystemServices.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TObslugaZasobow.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/TClassImageList.h"
#include "link/TCommPortInfo.h"
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFirmwareCatalogue.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TFirmwareUploadStart.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TFullScreen.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/THotKeys.h"
#include "mainwindow/TIdleLayout.h"
#include "mainwindow/TLanguageMenu.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TPageScroller.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TServiceReminder.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSettingsGridFit.h"
#include "mainwindow/TSidePanel.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TTabImages.h"
#include "mainwindow/TUpdateDownload.h"
#include "mainwindow/TVehicleRecordEditing.h"
#include "mainwindow/TWizardActions.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TEventTexts.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TSplashForm.h"
#include "platform/devices/TDeviceChangeMonitor.h"
#include "platform/serial/Win32Comm.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCircularProgress.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <ctime>

#include <cmath>

// The destructor resets this to null, so code that can run during shutdown has to check it.
TFrmGui* FrmGui = nullptr;

const QString TFrmGui::OptionsKey = QStringLiteral("Software\\PELM\\PELM-VUSK");

namespace {

// The splash picture in the embedded data.
constexpr int SplashPictureId = 9991;
// The maps page at the window's first size, a few pixels to spare.
constexpr int MapPageLeastHeight = 480;
// The section title bars as designed, and the darker blue they get.
constexpr TColor DesignedTitleBarColour = 14781982;
// TColor keeps red in the lowest byte: 14781982 is red 30, green 142, blue 225, and 11224593 is
// red 17, green 70, blue 171.
constexpr TColor TitleBarColour = 11224593;

} // namespace

TFrmGui::TFrmGui(TComponent* AOwner) : TForm(AOwner), Clock([] { return QDateTime::currentDateTime(); })
{
    SetName(QStringLiteral("FrmGui"));
    FLayout = std::make_unique<TIdleLayout>(this, [this] { AdjustLayoutOnIdle(); });
    // Most component pointers in the class have no initial value, so no menu, panel or page may be
    // touched before this call.
    BuildForm();

    FResources = std::make_unique<TObslugaZasobow>();
    FLanguageModule = std::make_unique<TModulJezyka>(TModulJezyka::TUse::Program);
    FOptions = std::make_unique<TOpcjeProgramuRejestr>();

    // A splash form that already exists is reused. If its picture does not load, the form is kept
    // but not shown from here.
    if (!SplashForm)
        SplashForm = new TSplashForm(this);
    if (SplashForm && SplashForm->LoadPicture(SplashPictureId)) {
        SplashForm->ReleaseOnTimer = true;
        SplashForm->Show();
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    menuAdministracja->SetVisible(false);
    FSystemSettings.Language = 3;
    SetDoubleBuffered(true);
    SetPosition(poScreenCenter);
    for (TPanel* panel : { pnlTrybPracy, pnlStanStacyjki }) {
        panel->Font()->SetSize(9);
        panel->Font()->SetStyle(TFontStyles{ fsBold });
    }
    pnlTrybPracy->SetShowHint(true);
    // Covers the panels that exist by now; one added later keeps its designed colour.
    DarkenTitleBars();

    // Must exist before BindLink, which dereferences it. Its events come in through
    // OnControllerEvent.
    FController = std::make_unique<TSterownik>(TControllerEventHandler(this, &TFrmGui::OnControllerEvent));
    FController->DigitalSwitchPanel = FProgramOptions.DigitalSwitchPanel;
    BindLink();
    BuildConnectionParts();
    BuildLiveViews();
    BuildSideWindowParts();

    N5->SetVisible(true);
    BlueTooth1->SetVisible(true);
    FFirmwareMode = false;
    FConnectingMode = false;
    ShowProgressBar(false);
    menuFullScreenView->SetVisible(true);
    menuFullScreenView->SetEnabled(true);
    SetColor(14210496);
    BuildLanguageMenu();
    menuJezyk->SetVisible(true);
    pgctrlMapyZakladki->SetActivePage(tbsMapaTabela);
    pgctrlObd->SetActivePage(tbsObdUstawienia);
    Application->SetHintHidePause(10000);
    menuSprawdzAktualizacje->SetVisible(false);
    tbsCentralkaCyfrowa->SetTabVisible(false);
    tbsWyborParametrow->SetTabVisible(false);
    MenuNozzleCalc->SetVisible(false);
    MenuTools->SetVisible(false);

    FHistoryWindow = new TFrmPGKomunikaty(this);
    BuildSettingEditing();
    BuildErrorsAndInjectors();
    BuildNavigation();
    FSwitchPanelViews = std::make_unique<TSwitchPanelViews>(*this);
    BuildHelpParts();
    BuildFirmwareParts();
    BuildPageScrollers();
}

void TFrmGui::BuildPageScrollers()
{
    std::vector<TWinControl*> pages{ tbsSterownikInformacje, tbsInformacjeAuta, tbsKalibracja, tbsFirmware, tbsModulOBD,
        tbsCentralkaCyfrowa };
    // Takes the settings pages as they stand at this moment, so a page added to the control
    // afterwards gets no scroller.
    for (int index = 0; index < pgctrlUstawienia->PageCount(); ++index)
        pages.push_back(pgctrlUstawienia->Pages(index));
    for (TWinControl* page : pages)
        FPageScrollers.push_back(new TPageScroller(this, page, [this] { RequestLayout(); }));
    // The maps' charts and tables read at the height the page has at the
    // window's first size; lower, with the readings panel beneath, the page
    // scrolls.
    FPageScrollers.push_back(new TPageScroller(
        this, tbsMapa, [this] { RequestLayout(); }, MapPageLeastHeight));
}

// BeforeDestruction is called here because virtual calls still reach this class's overrides, which
// they no longer do in a base destructor. The unique_ptr members go after this body in reverse
// order of declaration, so FWiring is gone before the FController it refers to.
TFrmGui::~TFrmGui()
{
    // Freed without the application: its destruction step runs here.
    BeforeDestruction();
    // Another instance may own the global pointer, which then has to stay.
    if (FrmGui == this)
        FrmGui = nullptr;
}

// Finds the title bars by their look, not by a list: a captioned, centred, flat panel with its own
// colour and a bold white font. A panel designed differently in one of these points is left as it
// is. A second run changes nothing, since a recoloured panel no longer matches.
void TFrmGui::DarkenTitleBars()
{
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* panel = dynamic_cast<TPanel*>(Components(i));
        if (!panel || panel->ParentBackground() || panel->ParentColor() || panel->ParentFont() || !panel->ShowCaption()
            || panel->Alignment() != taCenter || panel->BevelOuter() != bvNone
            || panel->Color() != DesignedTitleBarColour || panel->Font()->Color() != 0xFFFFFF
            || !panel->Font()->Style().Contains(fsBold))
            continue;
        panel->SetColor(TitleBarColour);
    }
}

void TFrmGui::BindLink()
{
    MorvConnection1 = new TMorvConnection(this);
    MorvConnection1->SetName(QStringLiteral("MorvConnection1"));
    SerialPort1 = new TSerialPort(this);
    SerialPort1->SetName(QStringLiteral("SerialPort1"));
    // The window's ports open in their worker: a device pulled out while
    // open is then re-opened by the model, and the failed re-open closes the
    // link, instead of every write failing at once for ever.
    SerialPort1->SetSynchronousOpen(false);
    MorvConnection1->SetCommPort(SerialPort1);
    // Takes references to both sides, so the connection and the model must outlive the wiring.
    FWiring = std::make_unique<TModelLinkWiring>(*MorvConnection1, *FController);
    FWiring->Bind();
    MorvConnection1->OnOpen = TCommOpenEvent(this, &TFrmGui::OnLinkOpen);
}

void TFrmGui::AdjustClientRect(TRect& Rect) const
{
    const QRect client = contentsRect();
    // QRect::right() and bottom() name the last pixel inside, while TRect ends one past it. A
    // contents rectangle 800 wide from 0 has right() 799 and gives 800 here.
    Rect = { client.left(), client.top(), client.right() + 1, client.bottom() + 1 };
}

void TFrmGui::OnLinkOpen(TObject*, const QString& PortName, std::uint32_t Result)
{
    // A Bluetooth port whose device lost its pairing: pair it again.
    if (Result == Win32::ERROR_MUTUAL_AUTH_FAILED && !SerialPort1->ThreadedEvent())
        PairBluetoothPortByName(PortName);
    // Follows the latest attempt: a failed open clears the flag that an earlier success had set.
    FConnectionParams.ConnectAtStart = Result == 0 ? 1 : 0;
    // Called for failures too; the model learns of them through Result.
    FController->StartAfterPortOpen(MorvConnection1, PortName, Result);
    if (Result == 0)
        UpdatePortMenuIcons(true);
}

QString TFrmGui::ProductCaption(int Kind) const
{
    if (Kind == 1)
        return {};
    // The version is joined to the text at compile time, so PELM_VERSION has to be a string
    // literal.
    return QStringLiteral("PELM VUSK ver. " PELM_VERSION);
}

void TFrmGui::ShowProgressBar(bool Visible)
{
    ProgressBar1->SetVisible(Visible);
    pbLaczenie->SetVisible(Visible);
    PageControlMain->SetVisible(!Visible);
    // Back to the running style while hidden, so the next wait starts without a stale position
    // until SetProgressPosition reports a real one.
    if (!Visible)
        ProgressBar1->SetStyle(pbstMarquee);
    // One third of the status bar while shown: a bar 1000 wide gives a column of 333, the fraction
    // being cut off. Hidden, the column shrinks to zero width.
    FProgressColumnPercent = Visible ? 100.0 / 3 : 0;
    pnlPostep->SetBounds(0, 0, static_cast<int>(pnlStatusBar->Width() * FProgressColumnPercent / 100), 26);
}

// Fraction runs from 0 to 1 and is not clamped here. The bars are not made visible either; that is
// the work of ShowProgressBar.
void TFrmGui::SetProgressPosition(double Fraction)
{
    pbLaczenie->SetEnabled(false);
    pbLaczenie->SetPosition(static_cast<int>(std::lround(TCircularProgress::SegmentCount * Fraction)));
    ProgressBar1->SetStyle(pbstNormal);
    // Scales to the bar's own range: with Min 10 and Max 110, a Fraction of 0.25 gives 35.
    ProgressBar1->SetPosition(
        static_cast<int>(std::lround(Fraction * (ProgressBar1->Max() - ProgressBar1->Min()) + ProgressBar1->Min())));
}

// Shows or closes a child window and keeps its frame inside the work area of its screen. Form must
// not be null.
void TFrmGui::ShowChildWindow(TForm* Form, bool Show, TPosition Position, bool Translate)
{
    if (!Show) {
        Form->Close();
        return;
    }
    // A window already on screen stays where the user put it; Position counts only for a hidden
    // one.
    if (!Form->isVisible())
        Form->SetPosition(Position);
    if (Translate)
        FLanguageModule->TranslateForm(Form);
    // screenAt gives null when the frame's centre lies on no screen, for example after a monitor
    // was unplugged, hence the two fallbacks.
    QScreen* screen = QGuiApplication::screenAt(Form->frameGeometry().center());
    if (!screen)
        screen = Form->screen();
    if (!screen)
        screen = this->screen();
    // A minimised window comes back as it was before: maximised or normal,
    // its normal frame kept inside the work area as well.
    if (Form->isMinimized())
        Form->setWindowState(Form->windowState() & ~Qt::WindowMinimized);
    // Shown first: the window's frame is known only then.
    Form->Show();
    // A maximised window is already fitted to its screen, and moving it would disturb that.
    if (!screen || Form->isMaximized())
        return;
    const QRect area = screen->availableGeometry();
    const QRect placed = Form->frameGeometry();
    // Shifts left only by the overhang: with the area ending at 1919 and the frame at 2000, the
    // window moves 81 pixels. One that fits gets min(0, positive), which is 0.
    int left = placed.left() + std::min(0, area.right() - placed.right());
    int top = placed.top() + std::min(0, area.bottom() - placed.bottom());
    // Applied after the right and bottom edges, so for a window larger than the area the top left
    // corner wins and the title bar stays within reach.
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    if (left != placed.left() || top != placed.top())
        Form->move(left, top);
}
