#pragma once
#include "platform/vcl/TWinControl.h"

class TPageControl;

// One page of a page control; its caption is the text of its tab.
class TTabSheet : public TWinControl {
    Q_OBJECT
public:
    explicit TTabSheet(TComponent* AOwner);

    TPageControl* PageControl() const { return FPageControl; }
    // Moves the page into a page control (or out of any, with null).
    void SetPageControl(TPageControl* Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    // The index among its page control's pages; -1 outside one.
    int PageIndex() const;

    void SetCaption(const QString& Value) override;

private:
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};
