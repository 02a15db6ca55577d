#include "platform/vcl/TMainMenu.h"

#include "platform/vcl/TMenuBarHost.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TWinControl.h"

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this))
{
    FItems->EnsureSubMenu();
}

void TMainMenu::AttachTo(TWinControl* Form)
{
    FHost = new TMenuBarHost(Form, FItems->SubMenu());
}

QMenuBar* TMainMenu::MenuBar() const
{
    return FHost ? FHost->MenuBar() : nullptr;
}
