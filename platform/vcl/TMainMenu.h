#pragma once
#include "platform/vcl/TComponent.h"

#include <memory>

class QMenuBar;
class TChangeLink;
class TCustomImageList;
class TMenuBarHost;
class TMenuItem;
class TWinControl;

// The menu bar of a form: its entries are the items of Items. The bar sits
// above the form's client area, which shrinks by its height.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    TMenuItem* Items() const { return FItems; }
    // Puts the bar on the form.
    void AttachTo(TWinControl* Form);
    QMenuBar* MenuBar() const;
    // The pictures the items show by their ImageIndex; items follow every
    // change of the list.
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* Value);

private:
    void ImagesChanged(TObject* Sender);

    TMenuItem* FItems;
    TMenuBarHost* FHost = nullptr;
    std::unique_ptr<TChangeLink> FImageLink;
};
