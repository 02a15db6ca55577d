/*
 * Writes the looked-up texts into row 0 from column 0 on; columns past the last key are not
 * touched.
 */
#include "pages/TGridHeadings.h"

#include "foundation/TModulJezyka.h"
#include "platform/vcl/TAdvStringGrid.h"

namespace TGridHeadings {

void Set(TAdvStringGrid& Grid, const TModulJezyka& Language, std::initializer_list<int> Keys)
{
    int column = 0;
    for (const int key : Keys)
        Grid.SetCells(column++, 0, Language.GetExtraText(static_cast<std::uint32_t>(key)));
}

} // namespace TGridHeadings
