#include "mainwindow/TScopeRecordingKeeper.h"

#include "controller/TSterownik.h"
#include "controller/archive/TControllerArchives.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

#include <QApplication>
#include <QMetaObject>
#include <utility>

namespace {

constexpr int StartAnewQuestion = 960;

} // namespace

TScopeRecordingKeeper::TScopeRecordingKeeper(TFrmGui& Gui) : FGui(Gui)
{
}

void TScopeRecordingKeeper::ControllerIdentified()
{
    TLiveScopes& scopes = FGui.LiveViews().Scopes();
    const TScope& main = *scopes.Main();
    // An empty view holds nothing, a file's recording stays in its file.
    if (!main.Live() || main.RecordCount() == 0) {
        StartAnew();
        return;
    }
    TScopePage& page = FGui.ScopePage();
    if (scopes.MainMadeOfModel()) {
        scopes.ResumeMain();
        // Only a pause the user made outlasts the line's loss.
        page.SetPauseState(page.UserPaused());
        return;
    }
    scopes.KeepMain();
    page.PauseUnbrowsed();
    if (std::exchange(FAsking, true))
        return;
    // Asked once the identification has run its course: a message box
    // inside it would run the line under it.
    QMetaObject::invokeMethod(
        &FGui,
        [this] {
            FAsking = false;
            // The controller it was made of answered meanwhile, or the user
            // cleared it.
            if (FGui.LiveViews().Scopes().MainKept())
                AskToStartAnew();
        },
        Qt::QueuedConnection);
}

void TScopeRecordingKeeper::FileShown()
{
    TLiveScopes& scopes = FGui.LiveViews().Scopes();
    const TScope& main = *scopes.Main();
    // A recording the file brings is there to be browsed.
    if (!main.Live() || main.RecordCount() == 0) {
        FGui.ScopePage().SetPauseState(true);
        return;
    }
    scopes.KeepMain();
    FGui.ScopePage().PauseUnbrowsed();
}

void TScopeRecordingKeeper::RecordingOpened()
{
    FGui.LiveViews().Scopes().LoadMain(FGui.Controller()->ScopeBuffer.data(),
        static_cast<std::uint32_t>(FGui.Controller()->Archives().RecordingLoadedCount));
    FGui.ClearMessageScopeTimes();
}

void TScopeRecordingKeeper::Play()
{
    TLiveScopes& scopes = FGui.LiveViews().Scopes();
    const bool paused = scopes.Main()->Browsing();
    if (paused && scopes.MainKept())
        AskToStartAnew();
    else
        FGui.ScopePage().SetUserPause(!paused);
}

void TScopeRecordingKeeper::Clear()
{
    FGui.LiveViews().Scopes().ClearMain();
    FGui.ClearMessageScopeTimes();
}

void TScopeRecordingKeeper::StartAnew()
{
    FGui.LiveViews().Scopes().StartMain();
    FGui.ScopePage().SetPauseState(false);
    FGui.ClearMessageScopeTimes();
}

void TScopeRecordingKeeper::AskToStartAnew()
{
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &FGui;
    if (Dialogs().MessageBox(owner, FGui.LanguageModule()->GetMessageText(StartAnewQuestion),
            QStringLiteral("PELM VUSK"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES)
        StartAnew();
}
