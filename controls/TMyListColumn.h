#pragma once
#include "platform/vcl/TListColumn.h"
#include "platform/vcl/TUpDownDirection.h"

namespace Vcl::Morvctrls {

// A list column whose header item shows a sort arrow, a split button or a
// check box; each change rewrites the header item.
class TMyListColumn : public TListColumn {
public:
    explicit TMyListColumn(TCollection* ACollection) : TListColumn(ACollection) {}
    ~TMyListColumn() override;

    TUpDownDirection SortDirection() const { return FSortDirection; }
    void SetSortDirection(TUpDownDirection Value);
    bool SplitButton() const { return FSplitButton; }
    void SetSplitButton(bool Value);
    bool ShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

private:
    template <class T>
    void Change(T& Field, T Value);
    void DoChange() { Changed(false); }

    TUpDownDirection FSortDirection = updNone;
    bool FSplitButton = false;
    bool FShowCheckBox = false;
    bool FChecked = false;
};

} // namespace Vcl::Morvctrls
