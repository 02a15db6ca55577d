#pragma once
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPicture.h"

// A picture on its parent's background, drawn at its own size from the top
// left corner, or in the middle with Center; with AutoSize the control takes
// the picture's size.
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

    // The pointer left the control.
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void leaveEvent(QEvent* Event) override;

private:
    TPicture FPicture;
    bool FCenter = false;
};
