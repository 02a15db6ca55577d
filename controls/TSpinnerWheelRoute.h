#pragma once
#include <QObject>

namespace Vcl::Morvctrls {

class TSpinner;

// Brings a wheel turned anywhere in its window to the spinner being edited
// there (MouseWheelAnyArea): the wheel goes to the widget under the pointer,
// so the route watches every widget's while it lives.
class TSpinnerWheelRoute : public QObject {
public:
    explicit TSpinnerWheelRoute(TSpinner* Spinner);
    ~TSpinnerWheelRoute() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TSpinner* FSpinner;
};

} // namespace Vcl::Morvctrls
