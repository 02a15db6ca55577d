/*
 * Builds a menu tree in which each item pairs its own state with a QAction, and with a QMenu once
 * it needs a submenu. Setters store the value and pass it on to the action; a user's click comes
 * back through the action's triggered signal into Click. Parent links drive the image lookup and
 * the radio groups, so they must match the item lists.
 */
#include "platform/vcl/TMenuItem.h"

#include "platform/vcl/TCustomImageList.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FAction(std::make_unique<QAction>())
{
    QObject::connect(FAction.get(), &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    // The parent's Remove still reads this item's action, so it runs before the action is freed.
    if (FParent)
        FParent->Remove(this);
    // Items that outlive this one must not call back into it from their own destructors.
    for (TMenuItem* item : FItems)
        item->FParent = nullptr;
    // Member order alone would free the submenu before the action that opens it.
    FAction.reset();
    FSubMenu.reset();
}

QAction* TMenuItem::Action() const
{
    return FAction.get();
}

void TMenuItem::SetCaption(const QString& Value)
{
    FCaption = Value;
    // A "-" caption makes a separator line; a style draws a separator's text
    // as a section title, so it keeps none.
    const bool separator = Value == QStringLiteral("-");
    QString text = separator ? QString() : Value;
    FAction->setSeparator(separator);
    FAction->setText(text.replace(QStringLiteral("&&"), QStringLiteral("&")));
}

void TMenuItem::SetHint(const QString& Value)
{
    FHint = Value;
    FAction->setStatusTip(Value);
    FAction->setToolTip(Value);
}

void TMenuItem::SetVisible(bool Value)
{
    FVisible = Value;
    FAction->setVisible(Value);
}

void TMenuItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    FAction->setEnabled(Value);
}

void TMenuItem::SetChecked(bool Value)
{
    // The others are unticked first; their SetChecked(false) skips this branch, so the calls do
    // not recurse further.
    if (Value && FRadioItem)
        UncheckGroup();
    FChecked = Value;
    FAction->setCheckable(Value || FRadioItem || FAutoCheck);
    FAction->setChecked(Value);
}

void TMenuItem::SetRadioItem(bool Value)
{
    FRadioItem = Value;
    SetChecked(FChecked);
}

void TMenuItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    const TCustomImageList* images = Images();
    const QImage image = images ? images->Image(Value) : QImage();
    FAction->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

TCustomImageList* TMenuItem::Images() const
{
    const TMenuItem* item = this;
    // The nearest list on the way up to the root wins; the result is null if no item has one.
    while (item->FParent && !item->FImages)
        item = item->FParent;
    return item->FImages;
}

void TMenuItem::SetImages(TCustomImageList* Value)
{
    FImages = Value;
    RefreshImages();
}

void TMenuItem::RefreshImages()
{
    // Setting the same index again reads the picture anew.
    SetImageIndex(FImageIndex);
    for (TMenuItem* item : FItems)
        item->RefreshImages();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    FShortCut = Value;
    FAction->setShortcut(QKeySequence(Value));
}

void TMenuItem::EnsureSubMenu()
{
    if (FSubMenu)
        return;
    FSubMenu = std::make_unique<QMenu>();
    FAction->setMenu(FSubMenu.get());
}

void TMenuItem::Add(TMenuItem* Item)
{
    EnsureSubMenu();
    Item->FParent = this;
    FItems.push_back(Item);
    FSubMenu->addAction(Item->FAction.get());
    Item->RefreshImages();
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    // Removal comes before the clamp, so Index counts the items without this one: moving the first
    // of three to 3 clamps to 2, and the null action then appends it.
    if (Item->FParent)
        Item->FParent->Remove(Item);
    EnsureSubMenu();
    Index = std::clamp(Index, 0, Count());
    QAction* before = Index < Count() ? FItems[static_cast<std::size_t>(Index)]->FAction.get() : nullptr;
    Item->FParent = this;
    FItems.insert(FItems.begin() + Index, Item);
    FSubMenu->insertAction(before, Item->FAction.get());
    Item->RefreshImages();
}

void TMenuItem::Clear()
{
    // Each deleted item takes itself out of FItems through its destructor, which ends the loop.
    while (!FItems.empty())
        delete FItems.back();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    if (FSubMenu)
        FSubMenu->removeAction(Item->FAction.get());
}

void TMenuItem::Click()
{
    // A ticked radio item stays ticked, a plain ticked one is cleared. Without auto-check, QAction
    // has already toggled itself, so its tick is put back.
    if (FAutoCheck)
        SetChecked(!FChecked || FRadioItem);
    else
        FAction->setChecked(FChecked);
    if (OnClick)
        OnClick(this);
}

void TMenuItem::UncheckGroup()
{
    if (!FParent)
        return;
    for (TMenuItem* item : FParent->FItems)
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex && item->FChecked)
            item->SetChecked(false);
}
