/*
 * Lets the base form handle each message first and closes the window only on an Escape key left
 * unanswered by it.
 */
#include "pages/TEscapeForm.h"

#include "platform/vcl/VirtualKeys.h"

TEscapeForm::TEscapeForm(TComponent* AOwner) : TForm(AOwner)
{
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
}

void TEscapeForm::Dispatch(TMessage& Message)
{
    TForm::Dispatch(Message);
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_ESCAPE && Message.Result == 0) {
        Close();
        Message.Result = 1;
    }
}
