#pragma once
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/TWinControl.h"

#include <memory>

class QPainter;

// A windowed control that paints itself on its own canvas. A WM_PAINT that
// carries a painter paints with that one; one that comes from Qt paints the
// frame (WM_NCPAINT) and then the client area on the widget.
class TCustomControl : public TWinControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TControlCanvas* Canvas() const { return FCanvas.get(); }

    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}
    // Lends the canvas the painter for this paint only and calls Paint.
    virtual void PaintWindow(QPainter* DC);

private:
    // Hands a client mouse message to MouseDown, MouseUp or MouseMove with
    // the shift state of its keys, a press adding its button and a double
    // click ssDouble (after DblClick for a control with click events); a
    // left release inside the client area clicks a control with click
    // events. False for any other message.
    bool DispatchMouse(const TMessage& Message);

    std::unique_ptr<TControlCanvas> FCanvas;
    // The last left press that may begin a double click.
    bool FLastLeftPress = false;
    TPoint FLastLeftPressAt;
    std::uint32_t FLastLeftPressTime = 0;
};
