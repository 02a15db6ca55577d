#pragma once
class TAdvStringGrid;

// Copies a grid's size, texts and cell colours into another grid, as the
// windows that mirror a page's list show it.
namespace TGridCopy {

void Copy(const TAdvStringGrid& From, TAdvStringGrid& To);

} // namespace TGridCopy
