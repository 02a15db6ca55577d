#pragma once
class TWinControl;

// The rows of a form page: a caption at the left and its control beside it,
// at the same height. The window's font grows with the window, so the
// caption column is fitted again on each layout: it takes the width of the
// widest caption in the captions' own font, and each row's control moves to
// stay beside its caption. The column keeps its designed width where the
// captions fit in it, so that the rows line up with the rest of the page.
// The rows grow higher, and further apart, where the font's line needs it.
namespace TFormRows {

// The caption column as designed, and the room between a caption and its
// control.
constexpr int CaptionWidth = 190;
constexpr int Gap = 8;
// The rows as designed: the first one's top, their height and their pitch.
// In a larger font they grow to the font's line and a field's frame.
constexpr int RowTop = 12, RowHeight = 21, RowPitch = 28;
constexpr int FieldFrame = 3;

void Fit(TWinControl* Parent);

} // namespace TFormRows
