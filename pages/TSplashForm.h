#pragma once
#include "platform/vcl/TForm.h"

class TImage;
class TTimer;

// The start-up picture: a borderless window of the picture's size in the
// middle of the screen that goes away after three seconds.
class TSplashForm : public TForm {
    Q_OBJECT
public:
    explicit TSplashForm(TComponent* AOwner);
    ~TSplashForm() override;

    // Loads the JPEG picture of the embedded data; false when it is missing
    // or cannot be read, and the picture then stays empty.
    bool LoadPicture(int ResourceId);
    bool HasPicture() const;

    TImage* Image1;
    TTimer* Timer1;
    // When the timer ends the window: frees it instead of closing it.
    bool ReleaseOnTimer = false;

    void Timer1Timer(TObject* Sender);

protected:
    void DoShow() override;
};

extern TSplashForm* SplashForm;
