#pragma once
#include "controls/TButtonImageIDs.h"
#include "controls/TMyButtonControl.h"
#include "platform/vcl/TImageMargins.h"

#include <memory>

class TChangeLink;
class TCustomImageList;

namespace Vcl::Morvctrls {

enum TImageAlignment : std::uint8_t { iaLeft, iaRight, iaTop, iaBottom, iaCenter };

// A push button with an image per visual state beside its caption, a focus
// rectangle, and the dialog roles: the default button clicks on Enter while
// no other button has the focus, the cancel button on Esc, and a click hands
// ModalResult to the form.
class TMyCustomButton : public TMyButtonControl {
    Q_OBJECT
public:
    explicit TMyCustomButton(TComponent* AOwner);
    ~TMyCustomButton() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TImageMargins* ImageMargins() const { return FImageMargins.get(); }
    void SetImageMargins(TImageMargins* Value) { FImageMargins->Assign(Value); }
    TButtonImageIDs* ImageIDs() const { return FImageIDs.get(); }
    void SetImageIDs(TButtonImageIDs* Value) { FImageIDs->Assign(Value); }
    int ImageWidth() const { return FImageWidth; }
    void SetImageWidth(int Value) { SetImageSize(Value, FImageHeight); }
    int ImageHeight() const { return FImageHeight; }
    void SetImageHeight(int Value) { SetImageSize(FImageWidth, Value); }
    void SetImageSize(int Width, int Height);
    TImageAlignment ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TImageAlignment Value);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);

    int GetStateImageIndex(TButtonStateID State) const;
    // Places the image rectangle in Area by the alignment and margins, and
    // takes its full extent off Area.
    void GetImageRect(TRect& Area, TRect& Image) const;
    void ScaleImageMargins(int M, int D);
    void ChangeScale(int M, int D) override;

    void Dispatch(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void Click() override;
    bool IsActive(const TWinControl* Focused) const override;
    bool IsClickKey(unsigned long Key) const override;
    void showEvent(QShowEvent* Event) override;

    virtual void ImageListChange(TObject* Sender);
    void UpdateDefault();
    static void DrawImage(TCanvas* Canvas, const TRect& R, TCustomImageList* Images, int Index, bool Enabled);
    // Draws the current state's image at the side of Area, which shrinks by
    // the image's full extent.
    void DrawImage(TCanvas* Canvas, TRect& Area);

    // Edge plus focus border at the screen's resolution.
    static int EdgeX();
    static int EdgeY();

private:
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TImageMargins> FImageMargins;
    std::unique_ptr<TButtonImageIDs> FImageIDs;
    int FImageWidth = 16;
    int FImageHeight = 16;
    int FModalResult = 0;
    TImageAlignment FImageAlignment = iaLeft;
    bool FCancel = false;
    bool FDefault = false;
};

} // namespace Vcl::Morvctrls
