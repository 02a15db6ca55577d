#include "pages/TEscapeForm.h"

#include "platform/vcl/VirtualKeys.h"

TEscapeForm::TEscapeForm(TComponent* AOwner) : TForm(AOwner)
{
    SetKeyPreview(true);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
}

void TEscapeForm::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
        Close();
    TForm::KeyDown(Key, Shift);
}
