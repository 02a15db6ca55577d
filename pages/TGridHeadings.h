#pragma once
#include <initializer_list>

class TAdvStringGrid;
class TModulJezyka;

// The headings of a list grid, texts of section 10 by key, one a column.
namespace TGridHeadings {

void Set(TAdvStringGrid& Grid, const TModulJezyka& Language, std::initializer_list<int> Keys);

} // namespace TGridHeadings
