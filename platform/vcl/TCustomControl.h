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
    std::unique_ptr<TControlCanvas> FCanvas;
};
