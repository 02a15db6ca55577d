/*
 * Wraps a QPushButton and ties it to the form around it. Mouse clicks arrive through Qt's clicked
 * signal and dialog keys through Dispatch, and both end in Click, which passes on the modal
 * result, runs the handler and may close the form.
 */
#include "platform/vcl/TButton.h"

#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/VirtualKeys.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

TButton::TButton(TComponent* AOwner)
    : TWrapperControl(AOwner, new QPushButton)
    , FButton(static_cast<QPushButton*>(Inner()))
{
    FButton->setObjectName(QStringLiteral("button"));
    // Otherwise Qt would make a focused button in a dialog the default by itself, beside the
    // FDefault kept here.
    FButton->setAutoDefault(false);
    resize(75, 25);
    connect(FButton, &QPushButton::clicked, this, [this] { Click(); });
}

TButton::~TButton() = default;

void TButton::SetCaption(const QString& Value)
{
    TWrapperControl::SetCaption(Value);
    FButton->setText(Value);
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    FButton->setDefault(Value);
}

void TButton::SetImages(TCustomImageList* Value)
{
    FImages = Value;
    ShowImage();
}

void TButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    ShowImage();
}

void TButton::ShowImage()
{
    if (FImages == nullptr || FImageIndex < 0 || FImageIndex >= FImages->Count()) {
        FButton->setIcon(QIcon());
        return;
    }
    FButton->setIconSize(QSize(FImages->Width(), FImages->Height()));
    FButton->setIcon(QIcon(QPixmap::fromImage(FImages->Image(FImageIndex))));
}

void TButton::Click()
{
    // Null when the button is not inside a TForm; Click then only runs the handler.
    auto* form = qobject_cast<TForm*>(window());
    if (form && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    TWrapperControl::Click();
    // A modal form closes on the result once the handler ran; one that
    // refuses to close keeps running without a result.
    if (form && form->isModal() && form->isVisible() && form->ModalResult() != mrNone) {
        form->Close();
        if (form->isVisible())
            form->SetModalResult(mrNone);
    }
}

bool TButton::TakesEnter() const
{
    const auto* form = qobject_cast<const TForm*>(window());
    const TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // A default button gives way when another TButton has the focus, so one Enter does not click
    // two buttons.
    return focused == this || (FDefault && !qobject_cast<const TButton*>(focused));
}

void TButton::Dispatch(TMessage& Message)
{
    // A disabled or hidden button lets the key pass on to the base class.
    if (Message.Msg == CM_DIALOGKEY && isEnabled() && isVisible()
        && ((Message.WParam == VK_RETURN && TakesEnter()) || (Message.WParam == VK_ESCAPE && FCancel))) {
        Click();
        Message.Result = 1;
        return;
    }
    TWrapperControl::Dispatch(Message);
}
