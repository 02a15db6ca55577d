#pragma once
#include <QTabBar>

class TPageControl;

// The tab row of a page control. While the control is owner drawn, each tab
// is painted by the control's OnDrawTab on a canvas over the row.
class TTabRow : public QTabBar {
    Q_OBJECT
public:
    explicit TTabRow(TPageControl* Control);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TPageControl* FControl;
};
