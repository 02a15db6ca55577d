#include "mainwindow/TUpdateDownload.h"

#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TDownloadSource.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTimer.h"

namespace {

constexpr int InterruptQuestion = 71;

} // namespace

TUpdateDownload::TUpdateDownload(TFrmGui& Gui) : FGui(Gui)
{
}

TUpdateDownload::~TUpdateDownload()
{
    // A window the main window made goes with it; the program's own may be
    // gone already, so it is only compared, never touched.
    if (FOwnWindow && FrmPobieranieAktualizacji == FOwnWindow)
        FrmPobieranieAktualizacji = nullptr;
}

TFrmPobieranieAktualizacji& TUpdateDownload::Window() const
{
    // The program creates the window after the main window; a main window
    // on its own makes one the first time it is needed.
    if (!FrmPobieranieAktualizacji)
        FrmPobieranieAktualizacji = FOwnWindow = new TFrmPobieranieAktualizacji(&FGui);
    return *FrmPobieranieAktualizacji;
}

void TUpdateDownload::menuSprawdzAktualizacjeClick(TObject*)
{
    // No update server belongs to the program: the check never runs.
    FGui.tmrSprawdzAktualizacjeOnline->SetEnabled(false);
}

void TUpdateDownload::WorkBegin(TDownloadSource& Source, std::int64_t)
{
    if (Source.Tag() == 0)
        return;
    FGui.Controller()->Disconnect();
    FGui.ReportVisiblePanels();
    Window().ProgressBar->SetPosition(0);
    FSource = &Source;
    Window().OnCloseQuery = TCloseQueryEvent(this, &TUpdateDownload::UpdateDownloadCloseQuery);
    FGui.ShowChildWindow(&Window(), true, poOwnerFormCenter, true);
}

void TUpdateDownload::Work(TDownloadSource& Source, std::int64_t Count)
{
    if (Source.Tag() == 0 || Source.TotalSize() <= 0)
        return;
    TProgressBar& bar = *Window().ProgressBar;
    const std::int64_t max = bar.Max();
    const auto position = static_cast<int>((Count * max + max / 2) / Source.TotalSize());
    if (position == bar.Position())
        return;
    // One step past and back: a themed bar draws the new value at once.
    bar.SetPosition(position + 1);
    bar.SetPosition(position);
}

void TUpdateDownload::WorkEnd(TDownloadSource& Source)
{
    if (Source.Tag() == 0)
        return;
    Window().OnCloseQuery = nullptr;
    FSource = nullptr;
    Window().Close();
}

void TUpdateDownload::UpdateDownloadCloseQuery(TObject*, bool& CanClose)
{
    const QString text = FGui.LanguageModule()->GetTagText(LanguageKeys::PackTag(11, InterruptQuestion, 3));
    CanClose = Dialogs().MessageBox(&Window(), text, QStringLiteral("PELM VUSK"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
    if (!CanClose || !FSource)
        return;
    Window().OnCloseQuery = nullptr;
    TDownloadSource* source = FSource;
    FSource = nullptr;
    source->SetTag(0);
    source->Disconnect();
}
