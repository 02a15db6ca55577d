// Page navigation, the tab colours, the side panel, the layout on idle, the
// wizard's way through its pages, full screen and the hot keys.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyPanel.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TAdminPassword.h"
#include "mainwindow/TBluetoothPairing.h"
#include "mainwindow/TControllerLock.h"
#include "mainwindow/TDtcReactionList.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFormRows.h"
#include "mainwindow/TFullScreen.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/THotKeys.h"
#include "mainwindow/TIdleLayout.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TPageScroller.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeTraces.h"
#include "mainwindow/TServiceWindow.h"
#include "mainwindow/TSettingsGridFit.h"
#include "mainwindow/TSidePanel.h"
#include "mainwindow/TSidePanelIndicators.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelSerial.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TTabColour.h"
#include "mainwindow/TTabImages.h"
#include "mainwindow/TTabPainter.h"
#include "mainwindow/TTextFit.h"
#include "mainwindow/TTileMenu.h"
#include "mainwindow/TWizardEditorFonts.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmAdminPass.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/wizard/TCreatorFinalPage.h"
#include "pages/wizard/TCreatorPageCalibration.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTextWidths.h"
#include "platform/vcl/VirtualKeys.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <algorithm>

namespace {

constexpr std::uint16_t VK_F9 = VK_F1 + 8;
// Where the model refreshes a page by itself: the vehicle page and the errors.
constexpr std::int32_t VehiclePageRefresh = 2;
constexpr std::int32_t ErrorsPageRefresh = 1;
// Section 11's message that no controller answers.
// The OBD module's setting that holds its protocol address.
constexpr std::size_t ObdProtocolAddress = 192;
// Adaptation by maps; the wizard's adaptation page follows its availability.
constexpr std::size_t AdaptationSetting = 184;
// The "Next" of section 6 that the wizard's forward button shows.
constexpr int NextCaption = 15700, BackCaption = 918;

// The final page asks for the petrol map to be collected while adaptation by
// maps is on and either block of the map the adaptation learns from is
// still almost empty.
bool MapsStillToCollect(const TSterownik& Model)
{
    const TNastawa& adaptation = Model.Nastawy[AdaptationSetting];
    if (!adaptation.Visible || Model.Settings[AdaptationSetting] != 1)
        return false;
    const auto filled = [&Model](int FirstRow, int LastRow, int FirstColumn, int LastColumn) {
        int cells = 0;
        for (int row = FirstRow; row <= LastRow; ++row)
            for (int column = FirstColumn; column <= LastColumn; ++column)
                cells += Model.PetrolMap[static_cast<std::size_t>(row * TSterownik::MapWidth + column)] != 0;
        return cells;
    };
    constexpr int FewCells = 10;
    return filled(2, 11, 15, 24) <= FewCells || filled(1, 4, 1, 4) <= FewCells;
}

// The calibration's controls and scope stand on the page that shows them: the
// calibration page, or the wizard's calibration step.
void PlaceCalibrationPanel(TPanel* Panel, TWinControl* Host)
{
    if (Panel->Parent() == Host)
        return;
    Panel->SetParent(Host);
    Host->Realign();
    Panel->Realign();
}

bool ExactlyAlt(TShiftState Shift)
{
    return Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift);
}

// A heading's caption centred where the buttons at its right end leave it
// room, else from its left end: a narrow side panel keeps it beside them.
void KeepCaptionBesideButtons(TPanel* Heading)
{
    int room = Heading->Width();
    for (int i = 0; i < Heading->ControlCount(); ++i)
        if (const TControl* button = Heading->Controls(i); button->Visible() && button->Align() == alRight)
            room -= button->Width();
    const int text = TTextWidths::Of(Heading->Font()->ToQFont(), Heading->Caption());
    Heading->SetAlignment((Heading->Width() + text) / 2 > room ? taLeftJustify : taCenter);
}

// The lock button as designed, or larger where its caption and the smallest
// padlock beside it need more within the frame the style draws round them.
QSize LockButtonSize(const TButton& Button)
{
    constexpr QSize Designed(74, 28);
    const int padlock = TTabImages::LockSizes.front() + 8;
    const QPushButton& face = *Button.Button();
    QStyleOptionButton option;
    option.initFrom(&face);
    const QFontMetrics metrics(face.font());
    const QSize contents(metrics.horizontalAdvance(Button.Caption()) + padlock, metrics.height());
    return Designed.expandedTo(face.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &face));
}

} // namespace

void TFrmGui::BuildNavigation()
{
    FHotKeys = std::make_unique<THotKeys>();
    FWizard = std::make_unique<TWizardNavigator>();
    FWizardView = std::make_unique<TWizardView>(this, tbsWizard);
    FWizardView->BackClicked = [this] { btnWWrocClick(); };
    FWizardView->NextClicked = [this] { btnWDalejClick(); };
    FWizard->Shown = [this](bool Changed) {
        FWizardView->SetCaptions(QStringLiteral("<< ") + FLanguageModule->GetTagText(BackCaption),
            FLanguageModule->GetTagText(LanguageKeys::PackTag(6, NextCaption, 6)) + QStringLiteral(" >>"));
        FWizardView->Show(*FWizard, Changed, FCalibrationRunning || FController->Calibration.Calibrating);
        if (!FWizardPages)
            return;
        if (FWizard->Page() == TWizardNavigator::CalibrationPage && IsPageActive(tbsWizard))
            PlaceCalibrationPanel(Panel47, FWizardPages->Calibration);
        TCreatorFinalPage& finalPage = *FWizardPages->Final;
        finalPage.Panel2->SetVisible(MapsStillToCollect(*FController));
        if (Changed && finalPage.Button1->CanFocus())
            finalPage.Button1->SetFocus();
    };
    FFullScreen = std::make_unique<TFullScreen>(this);
    FPageViews = std::make_unique<TPageViews>(this, PageControlMain, pnlGlowny);
    FTabImages = std::make_unique<TTabImages>(this);
    FPageViews->SetImageLists({ FTabImages->TabLists().begin(), FTabImages->TabLists().end() });
    for (int index = 0; index < PageControlMain->PageCount(); ++index)
        PageControlMain->Pages(index)->SetImageIndex(index);
    FWizardView->SetPicture({ FTabImages->TabLists().begin(), FTabImages->TabLists().end() }, tbsWizard->ImageIndex());
    FPageViews->ChangesLocked = [this] { return FController->Calibration.Calibrating; };
    FPageViews->PageShown = [this](TTabSheet* Page, bool WasActive) {
        if (WasActive)
            RealignGridPanels(Page);
        else
            HandlePageShown(Page);
        pnlBoczny->SetVisible(true);
    };
    FSidePanel = std::make_unique<TSidePanel>(pnlBoczny, pnlPokazUkryjPanelBoczny);
    FSidePanel->LayoutRequested = [this] { RequestLayout(); };
    auto indicators
        = std::make_unique<TSidePanelIndicators>(TSidePanelIndicators::THosts{ pnlBoczny, sboxParametryBiezace,
                                                     { pnlStanPolaczenia, pnlStanStacyjki, pnlCzasWtryskuNaglowek } },
            FLiveViews->Panels(), FGasInjectors->InjectionTimePanels(), FLiveViews->InjectionBlock());
    indicators->ScopeVisible = [this] { return FScopePage->Traces().ScopeVisible(); };
    indicators->HasTrace = [this](int Id) { return FScopePage->Traces().HasTrace(Id); };
    indicators->SwitchPanelStatusHeight
        = [this] { return FSwitchPanelViews ? FSwitchPanelViews->Status().Height() : 0; };
    FSidePanel->SetIndicators(std::move(indicators));
    ToggleSidePanel();
    PageControlMain->SetOwnerDraw(true);
    PageControlMain->OnDrawTab = TDrawTabEvent(this, &TFrmGui::PageControlMainDrawTab);
    PageControlMain->OnChange = TNotifyEvent(this, &TFrmGui::PageControlMainChange);
    PageControlMain->OnChanging = TTabChangingEvent(FPageViews.get(), &TPageViews::ChangingTab);
    menuFullScreenView->OnClick = TNotifyEvent(this, &TFrmGui::menuFullScreenViewClick);
    menuZakoncz->OnClick = TNotifyEvent(this, &TFrmGui::menuZakonczClick);
    pnlStanPolaczenia->OnClick = TNotifyEvent(this, &TFrmGui::menuPolaczRozlaczClick);
    pnlTrybPracy->OnClick = TNotifyEvent(this, &TFrmGui::pnlTrybPracyClick);
    AskAdminPassword = [this] { return AskAdminPasswordDialog(); };
    FPageViews->RefreshTileMenu();
    FWizard->Show(TWizardNavigator::FirstPage, 0);
    FBluetooth = std::make_unique<TBluetoothPairing>(QDBusConnection::systemBus());
}

bool TFrmGui::ActivatePage(TTabSheet* Page)
{
    return FPageViews->ActivatePage(Page);
}

bool TFrmGui::IsPageActive(const TTabSheet* Page) const
{
    return FPageViews->IsPageActive(Page);
}

void TFrmGui::PageControlMainChange(TObject*)
{
    if (TTabSheet* page = PageControlMain->ActivePage())
        HandlePageShown(page);
}

void TFrmGui::HandlePageShown(TTabSheet* Page)
{
    if (!FController->ArchiveMode()) {
        FController->SetPageRefresh(Page == tbsInformacjeAuta ? VehiclePageRefresh
                : Page == tbsBledy                            ? ErrorsPageRefresh
                                                              : 0);
        ReportCalibrationViewShown();
    }
    if (FWizardPages)
        PlaceCalibrationPanel(Panel47,
            Page == tbsWizard ? static_cast<TWinControl*>(FWizardPages->Calibration)
                              : tbsKalibracja->findChild<TPageScroller*>()->Body());
    if (Page == tbsCentralkaCyfrowa)
        ShowSwitchPanelSerial(false);
    FScopePage->PageShown(Page == tbsOscyloskop);
    RealignGridPanels(Page);
    RequestLayout();
}

void TFrmGui::ReportCalibrationViewShown()
{
    FController->SetCalibrationDataRequest(
        IsPageActive(tbsKalibracja) || IsPageActive(tbsWizard) || (FrmTypWtrysku && FrmTypWtrysku->isVisible()));
}

void TFrmGui::RealignGridPanels(TWinControl* Control)
{
    if (auto* grid = dynamic_cast<TCustomGridPanel*>(Control))
        grid->Realign();
    for (int index = 0; index < Control->ControlCount(); ++index)
        if (auto* windowed = dynamic_cast<TWinControl*>(Control->Controls(index)))
            RealignGridPanels(windowed);
}

TColor TFrmGui::PageTabColour(const TTabSheet* Page, bool Active) const
{
    const TSterownik& model = *FController;
    TTabColour::TState state;
    state.ErrorCount = FErrorCount;
    state.WarningCount = FWarningCount;
    state.ObdInBootLoader
        = model.Obd().Mode == 2 && model.Obd().Module().BootByte() != 0 && model.Obd().Module().BootByte() != 255;
    state.ObdErrorFlags = model.Obd().ErrorFlags;
    state.ObdProtocolAddress = model.Obd().Module().Settings[ObdProtocolAddress];
    state.ObdLinkState = model.Obd().LinkState;
    const TTabColour::TKind kind = Page == tbsBledy ? TTabColour::tkErrors
        : Page == tbsOBD                            ? TTabColour::tkObd
                                                    : TTabColour::tkOther;
    return TTabColour::Of(kind, Active, state, PageControlMain->Color());
}

void TFrmGui::PageControlMainDrawTab(TPageControl* Control, TCanvas* Canvas, int Tab, const TRect& Rect, bool Active)
{
    const int index = TPageViews::TabToPageIndex(Control, Tab);
    if (index < 0 || index >= Control->PageCount())
        return;
    const TTabSheet* page = Control->Pages(index);
    QTabBar* row = Control->TabBar();
    TTabPainter::DrawPageTab(Canvas, row->width(), row->height(), PageTabColour(page, Active), Control->Color(),
        page->Caption(), Active, Active && row->hasFocus(), Rect);
}

void TFrmGui::RequestLayout()
{
    FLayout->Request();
}

bool TFrmGui::LayoutPending() const
{
    return FLayout->Pending();
}

void TFrmGui::Resize()
{
    RequestLayout();
    TForm::Resize();
}

void TFrmGui::AdjustLayoutOnIdle()
{
    FSidePanel->Fit(contentsRect().width());
    KeepCaptionBesideButtons(pnlCzasWtryskuNaglowek);
    // The page area has its size: the pages behind others take theirs.
    TIdleLayout::SendHeldGeometry(this);
    const QRect area = pnlGlowny->contentsRect();
    const int height = TIdleLayout::BaseFontHeight(area.width(), area.height());
    pnlGlowny->Font()->SetHeight(height);
    for (TEdit* edit :
        { edtInfoNazwaSterownika, edtInfWersjaFirmware, edtInfoNumerSeryjny, edtInfoBWersjaOprogramowania,
            edtInfoCzasPracyBenzyna, edtInfoCzasPracyGaz, edtLicznikAwaryjnych, edtImieNazwisko, edtEmail, edtTelefon })
        if (!edit->ParentFont())
            edit->Font()->SetHeight(height);
    FPageViews->FitButtons();
    FWizardView->FitColumn();
    FWizardView->FitPicture();
    // The lock button before the row that holds it.
    const QSize lock = LockButtonSize(*Button10);
    Button10->SetBounds(Button10->Left(), Button10->Top(), lock.width(), lock.height());
    if (FLock)
        FLock->FitImage();
    pnlInfoUstawieniePrzegladu->SetBounds(pnlInfoUstawieniePrzegladu->Left(), pnlInfoUstawieniePrzegladu->Top(),
        Button10->Left() + Button10->Width(), pnlInfoUstawieniePrzegladu->Height());
    // The pages of rows, each found through one of its rows' controls.
    for (TControl* row : { static_cast<TControl*>(edtInfoNazwaSterownika), static_cast<TControl*>(edtInfoBSterownik),
             static_cast<TControl*>(edtImieNazwisko), static_cast<TControl*>(pnlModulObdNumerSeryjny),
             static_cast<TControl*>(FVehicleEditors.Vin), static_cast<TControl*>(FVehicleEditors.ReducerMaker) })
        TFormRows::Fit(row->Parent());
    FSwitchPanelViews->Page().Fit();
    // The pages' bodies take their pages' widths before the settings grids
    // are fitted to them, ...
    for (TPageScroller* page : FPageScrollers)
        page->Fit();
    FObdPage->ReactionList().FitToWidth();
    // ... and their heights once the grids' rows have theirs. A scroll bar
    // that comes or goes with those heights changes the grids' width, which
    // the pass's own changes do not ask a pass for: they are fitted again
    // to it, a few rounds at most where a font step brings the bar back.
    for (int round = 0; round < 3; ++round) {
        FitSettingsGrids();
        for (TPageScroller* page : FPageScrollers)
            page->Fit();
        if (FSettingsGridFit->Fitted())
            break;
    }
    RealignGridPanels(pnlGlowny);
    FErrorsPage->FitColumns();
    TWizardEditorFonts::Fit(FWizardView->PageArea());
    for (Vcl::Morvctrls::TKontrolkaNastaw* editor : findChildren<Vcl::Morvctrls::TKontrolkaNastaw*>())
        editor->RealignIfChanged();
    TTextFit::FitAll(this);
}

void TFrmGui::ToggleSidePanel()
{
    FSidePanel->Toggle(contentsRect().width());
}

void TFrmGui::ShowWizardPage(int Page, int Direction)
{
    FWizard->Show(Page, Direction);
    RequestLayout();
}

void TFrmGui::btnWWrocClick()
{
    if (FWizard->Page() >= TWizardNavigator::FirstPage + 1)
        ShowWizardPage(FWizard->Page(), -1);
}

void TFrmGui::btnWDalejClick()
{
    if (FWizard->NextStartsCalibration())
        btnStartKalibracjaClick(nullptr);
    else
        ShowWizardPage(FWizard->Page(), +1);
}

void TFrmGui::UpdateWizardPages()
{
    const std::vector<TNastawa>& settings = FController->Nastawy;
    const bool adaptation = settings.size() > AdaptationSetting && settings[AdaptationSetting].Enabled;
    // The page shows what the settings now say; only another set of pages
    // to step through asks for a layout pass, which a read of the settings
    // mostly leaves as it was.
    if (FWizard->SetEnabled(TWizardNavigator::AdaptationPage, adaptation))
        ShowWizardPage(FWizard->Page(), 0);
    else
        FWizard->Show(FWizard->Page(), 0);
}

bool TFrmGui::FullScreen() const
{
    return FFullScreen->On();
}

void TFrmGui::menuFullScreenViewClick(TObject*)
{
    const bool on = menuFullScreenView->Checked();
    FFullScreen->Set(on);
    // A boot loader's firmware page stands alone: the tile view waits for
    // the end of the firmware mode.
    if (!FFirmwareMode)
        FPageViews->SetTileView(on);
    RequestLayout();
}

void TFrmGui::EnterAdminMode()
{
    FServiceWindow->EnterAdminMode();
}

void TFrmGui::menuZakonczClick(TObject*)
{
    Close();
}

void TFrmGui::ShowSwitchPanelSerial(bool WithDate)
{
    const TSterownik& model = *FController;
    infoCentralkiNumerSeryjny->SetCaption(WithDate
            ? TSwitchPanelSerial::WithDate(model.SwitchPanel().Info, model.SwitchPanel().Identity)
            : TSwitchPanelSerial::Text(model.SwitchPanel().Info));
}

std::optional<QString> TFrmGui::AskAdminPasswordDialog()
{
    TFrmAdminPass prompt(this);
    if (prompt.Ask() != IDOK)
        return std::nullopt;
    return prompt.Edit1->Text();
}

void TFrmGui::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // A hot key that did its work is used up: the focused control and its
    // parents, which would offer it to the window again, never see it.
    if (FHotKeys->Press(Key) && HandleHotKey(Key, Shift))
        Key = 0;
    TForm::KeyDown(Key, Shift);
}

void TFrmGui::KeyUp(std::uint16_t& Key, TShiftState Shift)
{
    FHotKeys->Release(Key);
    TForm::KeyUp(Key, Shift);
}

void TFrmGui::Deactivate()
{
    FHotKeys->Clear();
    TForm::Deactivate();
}

bool TFrmGui::HandleHotKey(std::uint16_t Key, TShiftState Shift)
{
    if (ExactlyAlt(Shift)) {
        if (Key == VK_F9) {
            const std::optional<QString> typed = AskAdminPassword();
            if (typed && TAdminPassword::Matches(*typed))
                EnterAdminMode();
            return true;
        }
        // The wizard's back and next buttons, as a click on them would, and
        // only while they can be clicked.
        if (IsPageActive(tbsWizard) && Key == VK_LEFT && FWizard->Page() >= 1) {
            btnWWrocClick();
            return true;
        }
        if (IsPageActive(tbsWizard) && Key == VK_RIGHT && FWizard->Page() < TWizardNavigator::FinalPage
            && !FController->Calibration.Calibrating) {
            btnWDalejClick();
            return true;
        }
        return false;
    }
    if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && Key == 'D' && IsPageActive(tbsCentralkaCyfrowa)) {
        ShowSwitchPanelSerial(true);
        return true;
    }
    if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !IsPageActive(tbsOscyloskop)) {
        if (Key == 'O') {
            FController->Archives().OpenSettingsArchive();
            return true;
        }
        if (Key == 'S') {
            FController->Archives().SaveSettingsArchive();
            return true;
        }
    }
    if (FFirmwareMode || FConnectingMode)
        return false;
    if (Key == VK_F1) {
        if (RequireControllerOnline())
            FController->RequestFuelSwitchWhenIdle();
        return true;
    }
    const std::uint32_t code = THotKeys::Code(Key, Shift);
    TTabSheet* const pages[TProgramOptions::HotKeyCount]
        = { tbsWizard, tbsInformacjeAuta, tbsTrybZaawansowany, tbsKalibracja, tbsMapa, tbsOscyloskop, tbsBledy, tbsOBD,
              tbsSterownikInformacje, tbsFirmware, tbsCentralkaCyfrowa };
    for (int index = 0; index < TProgramOptions::HotKeyCount; ++index)
        if (static_cast<std::uint32_t>(FProgramOptions.HotKeys[static_cast<std::size_t>(index)]) == code && code != 0
            && ActivatePage(pages[index]))
            return true;
    return false;
}
