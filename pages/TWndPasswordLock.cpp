#include "pages/TWndPasswordLock.h"

TWndPasswordLock* WndPasswordLock = nullptr;

TWndPasswordLock::TWndPasswordLock(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("WndPasswordLock"));
}
