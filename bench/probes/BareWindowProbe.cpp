// The baseline of the program's start-up and memory: a bare QMainWindow
// holding the given number of plain widgets (labels, buttons, line edits and
// combo boxes) on eleven stacked pages, started as a process of its own.
// Reports its first paint, then shows every page once and reports the
// resident set.
#include "bench/PlainWidgets.h"
#include "bench/probes/FirstPaintFilter.h"
#include "bench/probes/ProbeReport.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int Pages = 11;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int widgets = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    FirstPaintFilter paint;
    QMainWindow window;
    paint.Window = [&window] { return &window; };
    auto* stack = new QStackedWidget;
    window.setCentralWidget(stack);
    // The window, its layouts' holders and the stack count among the widgets.
    const int plain = std::max(0, widgets - 2 - Pages);
    for (int page = 0; page < Pages; ++page) {
        auto* holder = new QWidget;
        auto* grid = new QGridLayout(holder);
        for (int i = page; i < plain; i += Pages)
            grid->addWidget(PlainWidgets::Make(i), i / Pages % 40, i / Pages / 40);
        stack->addWidget(holder);
    }
    paint.Painted = [&] {
        ProbeReport::Line("painted");
        QTimer::singleShot(0, [&] {
            for (int page = 0; page < Pages; ++page) {
                stack->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            ProbeReport::Line("rss", ProbeReport::ResidentKiB());
            QCoreApplication::exit(0);
        });
    };
    app.installEventFilter(&paint);
    window.resize(1024, 700);
    window.show();
    const int result = QApplication::exec();
    app.removeEventFilter(&paint);
    return result;
}
