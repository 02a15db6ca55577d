#pragma once
#include "platform/vcl/TWrapperControl.h"

class QPushButton;
class TCustomImageList;

// A push button. A click hands the button's modal result to its form before
// OnClick runs; a form run modally closes on a non-zero result. Enter clicks
// the focused button, or the default button while no button has the focus;
// the cancel button answers Escape anywhere in its form.
class TButton : public TWrapperControl {
    Q_OBJECT
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    QPushButton* Button() const { return FButton; }
    void SetCaption(const QString& Value) override;
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    // The picture left of the caption: image ImageIndex of Images, none for
    // no list or an index outside it.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

    void Click() override;
    void Dispatch(TMessage& Message) override;

private:
    // Whether Enter in the form clicks this button.
    bool TakesEnter() const;

    QPushButton* FButton;
    int FModalResult = 0;
    bool FDefault = false;
    bool FCancel = false;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = -1;

    void ShowImage();
};
