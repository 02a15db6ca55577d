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
}

void TTextRun::Fit()
{
    // Where the first control stands now: the rows of a page may have moved
    // it since.
    int left = FControls.front()->Left();
    int bottom = 0;
    int designedBottom = 0;
    for (TWrapperControl* control : FControls) {
        const QRect designed = TDesignedGeometry::Of(control);
        const QSize needed = TTextNeed::Of(*control);
        const int room = Host()->ClientRect().Width() - left;
        const int width = std::max(designed.width(), std::min(needed.width(), room));
        const int height = std::max(designed.height(), needed.height());
        control->SetBounds(left, control->Top(), width, height);
        left += width + FGap;
        bottom = std::max(bottom, designed.top() + height);
        designedBottom = std::max(designedBottom, designed.bottom() + 1);
    }
    // The bar keeps the room it had below its controls.
    Host()->SetBounds(Host()->Left(), Host()->Top(), Host()->Width(),
        TDesignedGeometry::Of(Host()).height() + bottom - designedBottom);
}
