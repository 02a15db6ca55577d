#include "controls/TMyListColumn.h"

namespace Vcl::Morvctrls {

TMyListColumn::~TMyListColumn() = default;

template <class T>
void TMyListColumn::Change(T& Field, T Value)
{
    if (Field == Value)
        return;
    Field = Value;
    DoChange();
}

void TMyListColumn::SetSortDirection(TUpDownDirection Value)
{
    Change(FSortDirection, Value);
}

void TMyListColumn::SetSplitButton(bool Value)
{
    Change(FSplitButton, Value);
}

void TMyListColumn::SetShowCheckBox(bool Value)
{
    Change(FShowCheckBox, Value);
}

void TMyListColumn::SetChecked(bool Value)
{
    Change(FChecked, Value);
}

} // namespace Vcl::Morvctrls
