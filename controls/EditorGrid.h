#pragma once
#include "controls/TMyGridPanel.h"

namespace Vcl::Morvctrls {

// A grid panel of one full-width column and Rows rows of RowHeight pixels,
// one setting editor a row.
TMyGridPanel* NewEditorGrid(TComponent* Owner, TWinControl* Parent, const char* Name, int Rows, int RowHeight);

} // namespace Vcl::Morvctrls
