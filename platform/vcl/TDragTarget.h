#pragma once
#include <QObject>

#include <functional>

class QWidget;
class TDragControlObject;

// A control's part in drags between the program's own controls: whether it
// takes the drop at a point (in its own coordinates) and taking it. A
// control without one refuses every drop.
class TDragTarget : public QObject {
    Q_OBJECT
public:
    // Lives as long as the control.
    explicit TDragTarget(QWidget* Control);
    static TDragTarget* Of(const QWidget* Control);

    std::function<bool(const TDragControlObject& Source, int X, int Y)> OnDragOver;
    std::function<void(const TDragControlObject& Source, int X, int Y)> OnDragDrop;
};
