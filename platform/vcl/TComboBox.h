#pragma once
#include "platform/vcl/TEmbeddedWidget.h"
#include "platform/vcl/TNotifyEvent.h"

#include <cstdint>

class QComboBox;

// A drop-down list; each item carries a number beside its text.
class TComboBox : public TEmbeddedWidget {
    Q_OBJECT
public:
    explicit TComboBox(TComponent* AOwner);

    void AddItem(const QString& Text, std::intptr_t Object);
    int ItemCount() const;
    std::intptr_t ItemObject(int Index) const;
    // -1 while no item is selected.
    int ItemIndex() const;
    // Selects without running OnChange, as the program does.
    void SetItemIndex(int Value);

    // The user picked an item.
    TNotifyEvent OnChange;

private:
    QComboBox* Box() const;
    bool FSetting = false;
};
