/*
 * Shows an embedded JPEG in a borderless window and ends the window by timer. LoadPicture sizes
 * the window to the picture, and showing the form starts the countdown.
 */
#include "pages/TSplashForm.h"

#include "platform/rcdata/RcData.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TJPEGImage.h"
#include "platform/vcl/TTimer.h"

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(TComponent* AOwner) : TForm(AOwner), Image1(new TImage(this)), Timer1(new TTimer(this))
{
    SetName(QStringLiteral("SplashForm"));
    setWindowFlag(Qt::FramelessWindowHint);
    SetPosition(poScreenCenter);
    SetDoubleBuffered(true);
    Image1->SetName(QStringLiteral("Image1"));
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 320, 240);
    Image1->SetAutoSize(true);
    resize(320, 240);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(3000);
    Timer1->SetOnTimer(TNotifyEvent(this, &TSplashForm::Timer1Timer));
}

TSplashForm::~TSplashForm()
{
    // Another instance may hold the global pointer by now, so only its own entry is cleared.
    if (SplashForm == this)
        SplashForm = nullptr;
}

bool TSplashForm::LoadPicture(int ResourceId)
{
    const std::optional<QByteArray> data = RcData::Load(ResourceId);
    if (!data)
        return false;
    // Decoded into a local picture first, so a failed load leaves Image1 as it was.
    TJPEGImage picture;
    try {
        picture.LoadFromStream(*data);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    Image1->Picture().Assign(picture);
    Image1->PictureChanged();
    resize(Image1->Width(), Image1->Height());
    return HasPicture();
}

bool TSplashForm::HasPicture() const
{
    const TGraphic* graphic = Image1->Picture().Graphic();
    return graphic && !graphic->Empty();
}

void TSplashForm::DoShow()
{
    TForm::DoShow();
    // An interval of 0 leaves the window open until something else closes it.
    if (Timer1->Interval() != 0)
        Timer1->SetEnabled(true);
}

void TSplashForm::Timer1Timer(TObject*)
{
    Timer1->SetEnabled(false);
    // Deletion is deferred because this runs inside a handler of the form's own timer.
    if (ReleaseOnTimer)
        deleteLater();
    else
        Close();
}
