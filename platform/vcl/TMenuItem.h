#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QString>
#include <memory>
#include <vector>

class QAction;
class TCustomImageList;
class QMenu;

// A key with its modifiers, as menus show and serve it: a Qt key sequence
// code (0 none).
using TShortCut = int;

// One entry of a menu: a component with a caption, not a control. An item
// with items of its own opens a submenu. Radio items of one group index are
// ticked one at a time.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // The image list of the menu the item belongs to (set on the root item).
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* Value);
    // Takes the pictures afresh from the image list, items included.
    void RefreshImages();
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item);
    // Puts the item at Index among the items (taking it from its menu first).
    void Insert(int Index, TMenuItem* Item);
    // Frees the item's items.
    void Clear();

    // Runs OnClick as a click of the user does (ticking an auto-check item first).
    void Click();
    TNotifyEvent OnClick;

    // The Qt face: an action in its parent's menu; a submenu when it has items.
    QAction* Action() const;
    QMenu* SubMenu() const { return FSubMenu.get(); }
    void EnsureSubMenu();

private:
    void Remove(TMenuItem* Item);
    void UncheckGroup();

    QString FCaption;
    QString FHint;
    bool FVisible = true;
    bool FEnabled = true;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    int FImageIndex = -1;
    TCustomImageList* FImages = nullptr;
    TShortCut FShortCut = 0;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    std::unique_ptr<QAction> FAction;
    std::unique_ptr<QMenu> FSubMenu;
};
