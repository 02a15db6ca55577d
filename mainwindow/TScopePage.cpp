/*
 * Wires the oscilloscope page together: the constructor builds the toolbar, traces, read-out and
 * recording keeper, binds the buttons to the handlers here and hooks the read-out into the scopes.
 * Pause and clear clicks go to TScopeRecordingKeeper, which calls back into SetUserPause,
 * SetPauseState or PauseUnbrowsed; these meet in ShowPause, where read-out, chart and button
 * change together. FUserPaused alone tells the user's pause from one the recording made by itself.
 * The live views must exist before this object, and the destructor unhooks it from them.
 */
#include "mainwindow/TScopePage.h"

#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/FileNotWritten.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TScopeCursorReadout.h"
#include "mainwindow/TScopeRecordingKeeper.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TScopeTraces.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TScopeCsv.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMainMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"

#include <QFileInfo>

namespace {

const QString Caption = QStringLiteral("PELM VUSK");
constexpr int ClearQuestion = 32, NotWritten = 902;
constexpr int OwnWindowMenuTag = 28;
const QString PictureFilter = QStringLiteral("Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpeg)|*.jpeg|"
                                             "Bitmaps (*.bmp)|*.bmp|All files (*.*)|;*.*");
const QString CsvFilter = QStringLiteral("CSV (*.csv)|*.csv");

} // namespace

TScopePage::TScopePage(TFrmGui& Gui)
    : FGui(Gui)
    , FToolbar(std::make_unique<TScopeToolbar>(&Gui, Gui.pnlOscyloskop))
    , FTraces(std::make_unique<TScopeTraces>(Gui))
    , FReadout(std::make_unique<TScopeCursorReadout>(Gui))
    , FRecording(std::make_unique<TScopeRecordingKeeper>(Gui))
{
    TScopeToolbar& bar = *FToolbar;
    // Each handler gets the clicked button as Sender, which lets the three layout buttons share
    // one handler.
    const auto bind = [this](TSpeedButton* Button, void (TScopePage::*Handler)(TObject*)) {
        Button->OnClick = TNotifyEvent(this, Handler);
    };
    bind(bar.spdbtnScopePause, &TScopePage::PauseClick);
    bind(bar.spdbtnScopeKasujPrzebiegi, &TScopePage::ClearClick);
    bind(bar.spdbtnScopeOdczytaj, &TScopePage::OpenClick);
    bind(bar.spdbtnScopeZapisz, &TScopePage::SaveClick);
    bind(bar.spdbtnScopeZapiszObraz, &TScopePage::SavePictureClick);
    bind(bar.spdbtnScopeExportCSV, &TScopePage::ExportCsvClick);
    bind(bar.spdbtnScopeMiejsceZerowe, &TScopePage::ZeroLineClick);
    for (TSpeedButton* layout :
        { bar.spdbtnScopeWszystkieLinia, bar.spdbtnScopeAutoRozmieszenie, bar.spdbtnScopeReczneRozmieszczenie })
        bind(layout, &TScopePage::LayoutClick);
    bind(bar.spdbtnScopeZoomIn, &TScopePage::ZoomInClick);
    bind(bar.spdbtnScopeZoomOut, &TScopePage::ZoomOutClick);
    bind(bar.spdbtnScopeUstawienia, &TScopePage::DefaultsClick);
    bind(bar.spdbtnOscyloskopNoweOkno, &TScopePage::OwnWindowClick);

    Oscyloskopwnowymoknie1 = new TMenuItem(&Gui);
    Oscyloskopwnowymoknie1->SetName(QStringLiteral("Oscyloskopwnowymoknie1"));
    Oscyloskopwnowymoknie1->SetCaption(QStringLiteral("Осциллограф в новом окне"));
    Oscyloskopwnowymoknie1->SetTag(OwnWindowMenuTag);
    Oscyloskopwnowymoknie1->OnClick = TNotifyEvent(this, &TScopePage::OwnWindowClick);
    Gui.menuWidok->Add(Oscyloskopwnowymoknie1);

    TLiveScopes& scopes = Gui.LiveViews().Scopes();
    // Only the main scope reports its cursor position; both scopes ask the read-out for the
    // work-state label.
    scopes.Main()->OnPosition = TScope::TPositionEvent(FReadout.get(), &TScopeCursorReadout::Show);
    for (TScope* scope : { scopes.Main(), scopes.Calibration() })
        scope->OnStatusText = TScope::TStatusTextEvent(FReadout.get(), &TScopeCursorReadout::Label);
    scopes.LoadStored = [this](wykres& Channel) { FTraces->LoadStored(Channel); };
    // Feeds the scope its own values back, so that the buttons start out matching the chart. Both
    // setters need the toolbar, and the first also needs the traces.
    SetLayoutMode(Main().Layout());
    SetZeroLine(Main().ZeroLine());
}

TScopePage::~TScopePage()
{
    // The scopes were given raw pointers to the read-out and to this page. They are cleared in the
    // body because the members are destroyed after it; a callback arriving later would run on a
    // dead object.
    TLiveScopes& scopes = FGui.LiveViews().Scopes();
    scopes.Main()->OnPosition = nullptr;
    scopes.Main()->OnStatusText = nullptr;
    scopes.Calibration()->OnStatusText = nullptr;
    scopes.LoadStored = nullptr;
}

TScope& TScopePage::Main() const
{
    return *FGui.LiveViews().Scopes().Main();
}

bool TScopePage::Connected() const
{
    return FGui.MorvConnection1->IsValid();
}

void TScopePage::Report(int Key)
{
    Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetMessageText(static_cast<std::uint32_t>(Key)), Caption,
        MB_OK | MB_ICONWARNING);
}

void TScopePage::SetPauseState(bool Paused)
{
    // Can keep or end the user's pause but not start one: when a file pauses the recording, a
    // false FUserPaused stays false, and playing clears it.
    FUserPaused = FUserPaused && Paused;
    ShowPause(Paused, false);
}

void TScopePage::ShowPause(bool Paused, bool LinePause)
{
    // Before the browse mode, which shows the record at the cursor unless the
    // pause is the line's.
    FReadout->SetLinePause(LinePause);
    Main().SetBrowseMode(Paused);
    // The button offers the opposite of the present state: paused, it carries the run glyph and
    // tag 184; running, the pause glyph and tag 183.
    TSpeedButton& button = *FToolbar->spdbtnScopePause;
    button.SetGlyph(Paused ? FToolbar->RunGlyph : FToolbar->PauseGlyph);
    button.SetTag(Paused ? 184 : 183);
    // The key is padded to six digits: tag 184 gives 18401, looked up as 018401.
    button.SetHint(FGui.LanguageModule()->GetText(QStringLiteral("6"),
        QStringLiteral("%1").arg(button.Tag() * 100 + 1, 6, 10, QLatin1Char('0'))));
}

void TScopePage::PauseUnbrowsed()
{
    // FUserPaused is left as it was. When the recording's own controller answers again, the keeper
    // hands it to SetPauseState, so a recording the user had not paused runs on.
    ShowPause(true, true);
}

void TScopePage::SetUserPause(bool Paused)
{
    SetPauseState(Paused);
    // Set after SetPauseState, which by itself cannot turn the flag from false to true.
    FUserPaused = Paused;
}

void TScopePage::PauseClick(TObject*)
{
    // Without a connection the click does nothing. Otherwise Play reads the chart's browse mode
    // and decides whether to pause, resume or ask first.
    if (Connected())
        FRecording->Play();
}

void TScopePage::ClearClick(TObject*)
{
    if (!Connected())
        return;
    // Any answer but OK leaves the recording as it is; the keeper's Clear does not ask again.
    if (Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetMessageText(ClearQuestion), Caption,
            MB_OKCANCEL | MB_ICONWARNING)
        != IDOK)
        return;
    FRecording->Clear();
}

void TScopePage::SetZeroLine(bool Shown)
{
    // The two buttons take opposite states, so one of their group is down whether the line is
    // shown or hidden.
    FToolbar->SpeedButton11->SetDown(!Shown);
    FToolbar->spdbtnScopeMiejsceZerowe->SetDown(Shown);
    Main().SetZeroLine(Shown);
    if (const auto& changed = FGui.LiveViews().Panels().Changed)
        changed();
}

void TScopePage::ZeroLineClick(TObject*)
{
    // Inverts what the chart shows instead of reading the button, whose own state may already have
    // changed with the click.
    SetZeroLine(!Main().ZeroLine());
}

void TScopePage::SetLayoutMode(int Mode)
{
    TScopeToolbar& bar = *FToolbar;
    // The position in the array is the mode number: 0 manual, 1 automatic, 2 all on one line.
    // LayoutClick relies on the same numbers.
    TSpeedButton* buttons[]
        = { bar.spdbtnScopeReczneRozmieszczenie, bar.spdbtnScopeAutoRozmieszenie, bar.spdbtnScopeWszystkieLinia };
    // Checked before the array is indexed; another mode changes neither the buttons nor the chart.
    if (Mode < 0 || Mode > 2)
        return;
    buttons[Mode]->SetDown(true);
    // The chart takes the layout before the refresh, because FillWindow enables the level field by
    // asking the scope for its layout.
    Main().SetLayout(Mode);
    FTraces->RefreshDisplays();
}

void TScopePage::LayoutClick(TObject* Sender)
{
    const TScopeToolbar& bar = *FToolbar;
    SetLayoutMode(Sender == bar.spdbtnScopeWszystkieLinia ? 2 : Sender == bar.spdbtnScopeAutoRozmieszenie ? 1 : 0);
}

void TScopePage::ZoomInClick(TObject*)
{
    Main().ZoomIn();
}

void TScopePage::ZoomOutClick(TObject*)
{
    Main().ZoomOut();
}

void TScopePage::OpenClick(TObject* Sender)
{
    FGui.menuOdczytajOscyloskopClick(Sender);
}

void TScopePage::SaveClick(TObject*)
{
    // The local keeps the bytes alive while the call reads them through a raw pointer.
    const QByteArray bytes = Main().RecordedBytes();
    FGui.Controller()->Archives().StoreRecordingArchive(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::int32_t>(bytes.size()), FGui.LiveViews().Scopes().RecordingController());
}

void TScopePage::SavePictureClick(TObject*)
{
    TSterownik& model = *FGui.Controller();
    const QString path
        = FGui.ArchiveDialogs().SaveFile(QString(), PictureFilter, model.Archives().RecordingFolder, QString());
    if (path.isEmpty())
        return;
    // Remembered before the write, so the folder is kept even when saving fails: /a/b/x.png leaves
    // /a/b.
    model.Archives().RecordingFolder = QFileInfo(path).absolutePath();
    try {
        Main().SavePicture(path);
    } catch (const Exception& error) {
        WarnNotWritten(path, error.Message());
    }
}

void TScopePage::ExportCsvClick(TObject*)
{
    if (Main().RecordCount() == 0)
        return;
    // The suggested name uses the vehicle of the recording, not of whatever is connected now.
    // Unlike the picture's, the folder chosen here is not remembered.
    const TInformacjeSamochod vehicle = FGui.LiveViews().Scopes().RecordingVehicle();
    const QString name = TScopeCsv::DefaultName(vehicle.Make, vehicle.Model, FGui.Clock());
    const QString path
        = FGui.ArchiveDialogs().SaveFile(QString(), CsvFilter, FGui.Controller()->Archives().RecordingFolder, name);
    if (path.isEmpty())
        return;
    // A returned text is the reason of a failure; no value means there is nothing to report.
    if (const std::optional<QString> failure = TScopeCsv::Save(path, TScopeCsv::Lines(Main(), *FGui.LanguageModule())))
        WarnNotWritten(path, *failure);
}

void TScopePage::WarnNotWritten(const QString& Path, const QString& Reason)
{
    Dialogs().MessageBox(&FGui, FileNotWritten::Text(FGui.LanguageModule()->GetMessageText(NotWritten), Path, Reason),
        Caption, MB_OK | MB_ICONWARNING);
}

void TScopePage::DefaultsClick(TObject*)
{
    FTraces->RestoreAllDefaults();
}

void TScopePage::OwnWindowClick(TObject*)
{
    TFrmOscyloskop* window = FGui.FrmOscyloskop;
    // The click toggles: an open window is closed and nothing else is done here.
    if (window->isVisible()) {
        window->Close();
        return;
    }
    // Sized before the chart goes in, so that Dock lays the chart out to this size.
    window->resize(FGui.width(), FGui.minimumHeight());
    Dock(window);
    TPageViews& views = FGui.PageViews();
    // The page has given up its chart, so its tab is hidden and another view takes over: the tile
    // menu in tile view, otherwise tbsMapa.
    views.SetPageTabVisible(FGui.tbsOscyloskop, false);
    if (views.TileView())
        views.BackToTileMenu();
    else
        FGui.ActivatePage(FGui.tbsMapa);
    FGui.ShowChildWindow(window, true, poOwnerFormCenter, true);
    // Comes after the window is shown: ScopeVisible then finds the scope visible through its
    // window, although its page is not active.
    FGui.HandlePageShown(FGui.tbsOscyloskop);
}

void TScopePage::Dock(TWinControl* Host)
{
    TPanel* chart = FGui.pnlOscyloskop;
    chart->SetParent(Host);
    chart->SetAlign(alClient);
    // It comes aligned to the client already: the new host lays it out.
    Host->Realign();
}

void TScopePage::PageShown(bool ScopePage)
{
    if (!ScopePage && FGui.FrmUstawieniaWykresu->isVisible())
        FGui.FrmUstawieniaWykresu->Close();
    // Runs for other pages too, since the bars have to disappear as well as appear.
    FTraces->UpdateBars();
}
