#pragma once
// Calls Painted once, at the first paint of any widget of the window that
// Window names (null while there is none).
#include <QEvent>
#include <QObject>
#include <QWidget>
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
        }
        return false;
    }
};
