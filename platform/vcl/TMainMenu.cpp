/*
 * Ties a form's menu bar to a root menu item whose submenu holds the bar's entries. A change in
 * the image list comes through the change link and makes the items take their pictures again.
 * There is no bar until AttachTo has run.
 */
#include "platform/vcl/TMainMenu.h"

#include "platform/vcl/TChangeLink.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TMenuBarHost.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TWinControl.h"

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner)
    , FItems(new TMenuItem(this))
    , FImageLink(std::make_unique<TChangeLink>())
{
    // AttachTo hands this submenu to the host, so it must exist even with no items.
    FItems->EnsureSubMenu();
    FImageLink->OnChange = TNotifyEvent(this, &TMainMenu::ImagesChanged);
}

TMainMenu::~TMainMenu()
{
    // Unregisters the link from the list before the link is freed.
    SetImages(nullptr);
}

void TMainMenu::ImagesChanged(TObject*)
{
    FItems->RefreshImages();
}

TCustomImageList* TMainMenu::Images() const
{
    return FItems->Images();
}

void TMainMenu::SetImages(TCustomImageList* Value)
{
    if (FImageLink->Sender())
        FImageLink->Sender()->UnRegisterChanges(FImageLink.get());
    if (Value)
        Value->RegisterChanges(FImageLink.get());
    FItems->SetImages(Value);
}

void TMainMenu::AttachTo(TWinControl* Form)
{
    FHost = new TMenuBarHost(Form, FItems->SubMenu());
}

QMenuBar* TMainMenu::MenuBar() const
{
    return FHost ? FHost->MenuBar() : nullptr;
}
