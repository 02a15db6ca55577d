#pragma once
#include "platform/vcl/TComponent.h"

class QMenuBar;
class TMenuBarHost;
class TMenuItem;
class TWinControl;

// The menu bar of a form: its entries are the items of Items. The bar sits
// above the form's client area, which shrinks by its height.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);

    TMenuItem* Items() const { return FItems; }
    // Puts the bar on the form.
    void AttachTo(TWinControl* Form);
    QMenuBar* MenuBar() const;

private:
    TMenuItem* FItems;
    TMenuBarHost* FHost = nullptr;
};
