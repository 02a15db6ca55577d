#pragma once
#include "platform/vcl/TComboBox.h"

#include <QFont>

#include <vector>

namespace Vcl::Morvctrls {

// A combo box whose open list is always wide enough for its longest item,
// and which shows a selection made by the program at once.
class TMyComboBox : public TComboBox {
    Q_OBJECT
public:
    explicit TMyComboBox(TComponent* AOwner);
    ~TMyComboBox() override;

    // Room beside the widest item: for the scroll bar when the list scrolls.
    static constexpr int ScrollingPad = 24;
    static constexpr int PlainPad = 8;

    // The width at which the closed list shows each of its items whole in
    // Font: the widest item within the frame and beside the drop-down
    // button.
    int WholeWidth(const QFont& Font) const;

protected:
    void AdjustDropDown() override;
    void SelectItem(int Value) override;

private:
    // The widest item's advance in Font, measured again only when the items
    // change: layouts ask for it many times a pass, in the few fonts they
    // try.
    int Widest(const QFont& Font) const;
    struct TWidest {
        QFont Font;
        int Width;
    };
    static constexpr std::size_t FontsKept = 8;
    mutable std::vector<TWidest> FWidest;
};

} // namespace Vcl::Morvctrls
