// The program started as a user starts it, connecting at start as its
// options say (and answering the simulated car's OBD question as the user
// does): reports its main window's first paint, the connected state, then
// visits every main page once and reports how many widgets the main
// window holds and the resident set.
#include "app/PelmVusk.h"
#include "bench/ObdChoiceAnswer.h"
#include "bench/probes/FirstPaintFilter.h"
#include "bench/probes/ProbeReport.h"
#include "controller/TSterownik.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TQtApplication.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void VisitEveryPage(TFrmGui& Gui)
{
    for (int i = 0; i < Gui.PageControlMain->PageCount(); ++i) {
        Gui.ActivatePage(Gui.PageControlMain->Pages(i));
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    TQtApplication app(argc, argv);
    FirstPaintFilter paint;
    paint.Window = [] { return static_cast<QWidget*>(FrmGui); };
    paint.Painted = [] { ProbeReport::Line("painted"); };
    app.installEventFilter(&paint);
    // The connected state shows in the model; looked at every millisecond.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const TSterownik* model = FrmGui ? FrmGui->Controller() : nullptr;
        if (!model || model->LinkResult() != 3 || model->ConnectStage() < 10)
            return;
        watch.stop();
        ProbeReport::Line("connected");
        VisitEveryPage(*FrmGui);
        ProbeReport::Line("widgets", FrmGui->findChildren<QWidget*>().size() + 1);
        ProbeReport::Line("rss", ProbeReport::ResidentKiB());
        Application->Terminate();
    });
    watch.start();
    const ObdChoiceAnswer answer;
    const int result = PelmVuskMain(argc, argv);
    app.removeEventFilter(&paint);
    Application->Finalize();
    return result;
}
