/*
 * Paints the tabs as Qt does unless the page control is owner drawn and has a handler; then
 * OnDrawTab is called for each visible tab.
 */
#include "platform/vcl/TTabRow.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPageControl.h"

#include <QFontInfo>
#include <QPainter>

TTabRow::TTabRow(TPageControl* Control) : TFittedTabBar(Control), FControl(Control)
{
}

void TTabRow::paintEvent(QPaintEvent* Event)
{
    if (!FControl->OwnerDraw() || !FControl->OnDrawTab) {
        QTabBar::paintEvent(Event);
        return;
    }
    QPainter painter(this);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    canvas.Font()->SetName(font().family());
    // A negative height means the character height in pixels, without the leading.
    canvas.Font()->SetHeight(-QFontInfo(font()).pixelSize());
    for (int tab = 0; tab < count(); ++tab) {
        // The tabs of the other rows.
        if (!isTabVisible(tab))
            continue;
        const QRect area = tabRect(tab);
        // QRect's right and bottom are inclusive, TRect's are exclusive: a tab 50 wide at 0 has
        // right() 49 and gets 50 here.
        const TRect rect{ area.left(), area.top(), area.right() + 1, area.bottom() + 1 };
        FControl->OnDrawTab(FControl, &canvas, tab, rect, tab == currentIndex());
    }
    canvas.SetHandle(nullptr);
}
