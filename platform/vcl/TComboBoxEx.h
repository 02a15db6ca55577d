#pragma once
#include "platform/vcl/TWrapperControl.h"

#include <cstdint>
#include <functional>

class QComboBox;
class QLineEdit;

// An editable combo box whose edit field suggests the first item that starts
// with what was typed (letter case counts). Up and Down open the list.
// OnSelect fires when the user picks an item, OnEndEdit when editing ends
// by leaving the field or by Enter.
class TComboBoxEx : public TWrapperControl {
    Q_OBJECT
public:
    explicit TComboBoxEx(TComponent* AOwner);
    ~TComboBoxEx() override;

    QComboBox* ComboBox() const { return FCombo; }
    // The edit field: the window that reports and clears its modified flag.
    QLineEdit* EditField() const;

    int ItemCount() const;
    QString ItemText(int Index) const;
    intptr_t ItemObject(int Index) const;
    void AddItem(const QString& Text, intptr_t Object);
    void ClearItems();

    int ItemIndex() const;
    void SetItemIndex(int Value);
    QString Text() const;
    void SetText(const QString& Value);
    void SetCaption(const QString& Value) override { SetText(Value); }
    int MaxLength() const;
    void SetMaxLength(int Value);
    bool DroppedDown() const;

    TNotifyEvent OnSelect;
    TNotifyEvent OnEndEdit;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void EndEdit();
    void KeepingField(const std::function<void()>& Change);

    QComboBox* FCombo;
};
