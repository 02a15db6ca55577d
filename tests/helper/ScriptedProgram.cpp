// The program as a process of its own for the tests that start it twice:
// its message boxes answer OK and print what they asked ("MESSAGE <text>"),
// "SHOWN" tells that the main window is up, "PAGE <name>" which page its tabs
// turned to, "EXIT <code>" that it ended; with PELM_SCRIPTED_LINK set also
// "LINK <x> <y> <caption>", each new caption of the connection-state panel
// with the panel's centre in the window.
#include "app/PelmVusk.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TQtApplication.h"
#include "platform/vcl/TTabSheet.h"

#include <QTabBar>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const QString& Line)
{
    std::fputs(Line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

class PrintingDialogs : public TDialogs {
public:
    int MessageBox(QWidget*, const QString& Text, const QString&, unsigned) override
    {
        Say(QStringLiteral("MESSAGE ") + Text);
        return IDOK;
    }
    // The runs these tests make open no other window and pick no file.
    int ShowModal(TForm*) override { return mrCancel; }
    QString OpenFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
    QString SaveFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> ChooseColour(QWidget*, std::uint32_t, std::array<std::uint32_t, 16>&) override
    {
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char** argv)
{
    TQtApplication app(argc, argv);
    PrintingDialogs dialogs;
    SetDialogs(&dialogs);
    QTimer::singleShot(0, [] {
        if (!FrmGui || !FrmGui->isVisible())
            return;
        QObject::connect(FrmGui->PageControlMain->TabBar(), &QTabBar::currentChanged, [] {
            if (const TTabSheet* page = FrmGui->PageControlMain->ActivePage())
                Say(QStringLiteral("PAGE ") + page->Name());
        });
        Say(QStringLiteral("SHOWN"));
        if (qEnvironmentVariableIsEmpty("PELM_SCRIPTED_LINK"))
            return;
        // The window's own timers and events change the caption; a look now
        // and then finds each new one.
        auto* watch = new QTimer(FrmGui);
        QObject::connect(watch, &QTimer::timeout, [caption = QString()]() mutable {
            const TPanel* panel = FrmGui->pnlStanPolaczenia;
            if (panel->Caption() == caption)
                return;
            caption = panel->Caption();
            const QPoint centre = panel->mapTo(FrmGui, panel->rect().center());
            Say(QStringLiteral("LINK %1 %2 %3").arg(centre.x()).arg(centre.y()).arg(caption));
        });
        watch->start(50);
    });
    const int result = PelmVuskMain(argc, argv);
    Application->Finalize();
    Say(QStringLiteral("EXIT %1").arg(result));
    SetDialogs(nullptr);
    return result;
}
