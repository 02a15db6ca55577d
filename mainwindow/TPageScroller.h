#pragma once
#include "platform/vcl/TScrollBox.h"

#include <functional>

class TCustomPanel;

// A page whose sections need more height than the page leaves them, as when
// the readings panel takes the lower quarter of a small window: the sections
// stand in a body as high as they need, and the page scrolls it. Where the
// page is as high as that or higher, the body is as high as the page and the
// sections stand as they did on the page itself.
class TPageScroller : public TScrollBox {
    Q_OBJECT
public:
    // Moves the page's sections into the body. Resized is told when the page
    // changes its size, so that the body is fitted on the next layout. A
    // page whose charts and tables fill it gives the LeastHeight at which
    // their texts read: its body is never lower, whatever its sections say.
    TPageScroller(TComponent* Owner, TWinControl* Page, std::function<void()> Resized, int LeastHeight = 0);

    TCustomPanel* Body() const { return FBody; }
    // The body as high as its sections need, and never lower than the page.
    void Fit();
    // The height the sections of a body need: the sections on its top and
    // bottom edges as high as they stand, those in between as high as their
    // own sections need or their lowest control reaches, a chart or list
    // that fills the rest high enough to read.
    static int Needed(const TWinControl& Body);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    // The body is not as high as Fit makes it.
    bool Unfitted() const;
    // What the body needs: its sections' height, or the least height given.
    int BodyNeeds() const;
    // The body's sections and their rows placed for the body's size.
    void RealignSections();

    TCustomPanel* FBody;
    std::function<void()> FResized;
    int FLeastHeight;
};
