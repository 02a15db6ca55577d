#pragma once
#include "platform/vcl/TWrapperControl.h"

#include <cstdint>

class QComboBox;

enum TComboBoxStyle { csDropDownList };

// A combo box in drop-down-list style: the user picks one of its items,
// each of which may carry an object (a number). OnChange fires when the
// user picks an item, not when the program selects one.
class TComboBox : public TWrapperControl {
    Q_OBJECT
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    QComboBox* ComboBox() const { return FCombo; }

    TComboBoxStyle Style() const { return csDropDownList; }
    void SetStyle(TComboBoxStyle) {}

    int ItemCount() const;
    QString ItemText(int Index) const;
    intptr_t ItemObject(int Index) const;
    void AddItem(const QString& Text, intptr_t Object);
    void ClearItems();
    // The index of the first item carrying the object, -1 when none does.
    int IndexOfObject(intptr_t Object) const;

    int ItemIndex() const;
    void SetItemIndex(int Value);

    // Items the open list shows before it scrolls.
    int DropDownCount() const;
    void SetDropDownCount(int Value);
    bool DroppedDown() const { return FDroppedDown; }
    // Width of the open list; it is never narrower than the control.
    int DroppedWidth() const { return FDroppedWidth; }
    void SetDroppedWidth(int Value);
    void DropDown();
    void CloseUp();

    TNotifyEvent OnChange;

protected:
    // Sizes the list before it opens.
    virtual void AdjustDropDown();
    // Selects the item; the platform's part of a programmatic selection.
    virtual void SelectItem(int Value);

private:
    class TPopupCombo;
    QComboBox* FCombo;
    int FDroppedWidth = 0;
    bool FDroppedDown = false;
};
