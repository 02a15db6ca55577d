#pragma once
#include "platform/vcl/TFittedTabBar.h"

class TPageControl;

// The tab row of a page control. While the control is owner drawn, each tab
// is painted by the control's OnDrawTab on a canvas over the row, in the
// font the row fitted its tabs to.
class TTabRow : public TFittedTabBar {
    Q_OBJECT
public:
    explicit TTabRow(TPageControl* Control);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TPageControl* FControl;
};
