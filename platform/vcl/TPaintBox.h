#pragma once
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControl.h"

// An area its owner paints: OnPaint draws on Canvas() during each paint.
class TPaintBox : public TControl {
    Q_OBJECT
public:
    explicit TPaintBox(TComponent* AOwner);
    ~TPaintBox() override;

    TCanvas* Canvas() { return &FCanvas; }
    TNotifyEvent OnPaint;

    // Takes the mouse as every control does: presses, moves, releases,
    // clicks and double clicks.
    void Dispatch(TMessage& Message) override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TCanvas FCanvas;
};
