#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPicture.h"

// A picture on its parent's background, drawn at its own size from the top
// left corner; Stretch fills the control with it, Proportional shrinks a
// picture too large for the control (or, with Stretch, fits any picture)
// keeping its aspect, and Center puts it in the middle. With AutoSize the
// control takes the picture's size.
class TImage : public TCustomControl {
    Q_OBJECT
public:
    explicit TImage(TComponent* AOwner);

    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    // Call after changing the picture: resizes and repaints.
    void PictureChanged();
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    // Where the picture is drawn, in the control's client coordinates.
    TRect DestRect() const;

    // The pointer left the control.
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void leaveEvent(QEvent* Event) override;

private:
    TPicture FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
};
