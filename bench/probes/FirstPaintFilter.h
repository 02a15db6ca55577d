#pragma once
// Calls Painted once, at the first paint of any widget of the window that
// Window names (null while there is none). With PELM_PROBE_STOP_AT_PAINT set
// the process ends right there, so that a profiler run (callgrind) counts
// the start-up up to the first paint and nothing after it.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <functional>

class FirstPaintFilter : public QObject {
public:
    std::function<QWidget*()> Window;
    std::function<void()> Painted;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && Painted && Watched->isWidgetType() && Window()
            && static_cast<QWidget*>(Watched)->window() == Window()) {
            Painted();
            Painted = nullptr;
            if (qEnvironmentVariableIsSet("PELM_PROBE_STOP_AT_PAINT"))
                std::_Exit(0);
        }
        return false;
    }
};
