#include "controls/EditorGrid.h"

namespace Vcl::Morvctrls {

TMyGridPanel* NewEditorGrid(TComponent* Owner, TWinControl* Parent, const char* Name, int Rows, int RowHeight)
{
    auto* grid = new TMyGridPanel(Owner);
    grid->SetName(QString::fromLatin1(Name));
    grid->SetParent(Parent);
    grid->SetBevelOuter(bvNone);
    // Not the two columns and rows a new grid starts with.
    grid->ColumnCollection()->Clear();
    grid->RowCollection()->Clear();
    grid->ColumnCollection()->Add(ssPercent, 100);
    for (int r = 0; r < Rows; ++r)
        grid->RowCollection()->Add(ssAbsolute, RowHeight);
    return grid;
}

} // namespace Vcl::Morvctrls
