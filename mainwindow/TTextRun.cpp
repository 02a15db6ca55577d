#include "mainwindow/TTextRun.h"

#include "mainwindow/TDesignedGeometry.h"
#include "mainwindow/TTextNeed.h"
#include "platform/vcl/TWrapperControl.h"

#include <algorithm>

void TTextRun::Keep(const std::vector<TWrapperControl*>& Controls, int Gap)
{
    new TTextRun(Controls, Gap);
}

TTextRun::TTextRun(const std::vector<TWrapperControl*>& Controls, int Gap)
    : TTextFit(Controls.front()->Parent())
    , FControls(Controls)
    , FGap(Gap)
{
    TDesignedGeometry::Of(Host());
    for (TWrapperControl* control : Controls) {
        TDesignedGeometry::Of(control);
        Watch(control);
    }
    // A run of several wraps to the bar's width.
    if (Controls.size() > 1)
        WatchWidth();
}

void TTextRun::Fit()
{
    // Where the first control stands now: the rows of a page may have moved
    // it since.
    const int start = FControls.front()->Left();
    const int right = Host()->ClientRect().Width() - start;
    int left = start;
    // A run too long for its bar goes on in lines below, each as far below
    // the last as the first stands below the bar's top; the bar keeps the
    // first control's margin at its right.
    const int lineGap = TDesignedGeometry::Of(FControls.front()).top();
    int line = 0, lineHeight = 0;
    int bottom = 0;
    int designedBottom = 0;
    for (TWrapperControl* control : FControls) {
        const QRect designed = TDesignedGeometry::Of(control);
        const QSize needed = TTextNeed::Of(*control);
        if (left > start && left + std::max(designed.width(), needed.width()) > right) {
            left = start;
            line += lineHeight + lineGap;
            lineHeight = 0;
        }
        const int room = right - left;
        const int width = std::max(designed.width(), std::min(needed.width(), room));
        const int height = std::max(designed.height(), needed.height());
        control->SetBounds(left, designed.top() + line, width, height);
        left += width + FGap;
        lineHeight = std::max(lineHeight, height);
        bottom = std::max(bottom, designed.top() + line + height);
        designedBottom = std::max(designedBottom, designed.bottom() + 1);
    }
    // The bar keeps the room it had below its controls.
    Host()->SetBounds(Host()->Left(), Host()->Top(), Host()->Width(),
        TDesignedGeometry::Of(Host()).height() + bottom - designedBottom);
}
