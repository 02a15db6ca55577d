/*
 * Shows a small password window and waits for the answer in an event loop of its own. KeyDown only
 * records the modal result; Ask notices it, closes the window and returns it. The typed text stays
 * in Edit1 for the caller to read.
 */
#include "pages/TFrmAdminPass.h"

#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/VirtualKeys.h"

#include <QEventLoop>
#include <QLineEdit>

TFrmAdminPass::TFrmAdminPass(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmAdminPass"));
    SetCaption(QStringLiteral("Administracja"));
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-13);
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(647, 31);
    Edit1 = new TEdit(this);
    Edit1->SetName(QStringLiteral("Edit1"));
    Edit1->SetParent(this);
    Edit1->SetBounds(4, 4, 639, 23);
    Edit1->LineEdit()->setEchoMode(QLineEdit::Password);
}

int TFrmAdminPass::Ask()
{
    // Clears the previous answer, which would otherwise end the loop at once.
    SetModalResult(0);
    setWindowModality(Qt::ApplicationModal);
    Show();
    Edit1->LineEdit()->setFocus();
    QEventLoop loop;
    // Also ends when the window is closed without a key; the result is then still 0 and is
    // returned as IDCANCEL.
    while (isVisible() && ModalResult() == 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    Close();
    return ModalResult() == 0 ? IDCANCEL : ModalResult();
}

void TFrmAdminPass::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_RETURN)
        SetModalResult(IDOK);
    else if (Key == VK_ESCAPE)
        SetModalResult(IDCANCEL);
    TForm::KeyDown(Key, Shift);
}
