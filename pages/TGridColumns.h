#pragma once
class TAdvStringGrid;

// Column layouts of the list grids: fixed columns and one that takes the
// rest of the width, less room for the vertical scroll bar.
namespace TGridColumns {

constexpr int ScrollBarRoom = 25;

// Column Col as wide as its widest text and its heading, and no narrower
// than Pixels: the screen's font may be wider than the one Pixels was chosen
// for.
void AtLeastContents(TAdvStringGrid& Grid, int Col, int Pixels);
// Column Col of Pixels, or as wide as its heading where that needs more: a
// heading in a wider font than Pixels was chosen for stays whole.
void Fixed(TAdvStringGrid& Grid, int Col, int Pixels);
// Column Rest takes the grid's width less every other column and the room.
void FitRest(TAdvStringGrid& Grid, int Rest);
// The operating-state log: number 40, time 100, each at least as wide as
// its heading and its widest entry, the event the rest.
void FitOperatingLog(TAdvStringGrid& Grid);

} // namespace TGridColumns
