#include "mainwindow/TScopeRecordingKeeper.h"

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
    if (!scopes.MainLayoutDiffers()) {
        scopes.ResumeMain();
        return;
    }
    scopes.KeepMain();
    FGui.ScopePage().PauseUnbrowsed();
    if (std::exchange(FAsking, true))
        return;
    // Asked once the identification has run its course: a message box
    // inside it would run the line under it.
    QMetaObject::invokeMethod(
        &FGui, [this] { AskToStartAnew(); }, Qt::QueuedConnection);
}

void TScopeRecordingKeeper::StartAnew()
{
    FGui.LiveViews().Scopes().StartMain();
    FGui.ScopePage().SetPauseState(false);
    FGui.ClearMessageScopeTimes();
}

void TScopeRecordingKeeper::AskToStartAnew()
{
    FAsking = false;
    // The controller that went on in the kept layout, or the user's clear,
    // has settled it meanwhile.
    if (!FGui.LiveViews().Scopes().MainKept())
        return;
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &FGui;
    if (Dialogs().MessageBox(owner, FGui.LanguageModule()->GetMessageText(StartAnewQuestion),
            QStringLiteral("PELM VUSK"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES)
        StartAnew();
}
