#pragma once
#include <cstdint>

// The correction curves of the settings image: 8 nodes of (x, y) bytes from
// the curve's base address; a node whose y is 0 is empty.
namespace CorrectionCurve {

// The node value and table entry of no correction.
constexpr int NoCorrection = 128;

// Entry M of the straight line from node (XG, YG) to node (XL, YL), XL > XG:
// the fall from YG is taken in floating point and the result truncated
// toward zero, then clamped to a byte. The multiplier curve and the
// correction curves share it, so the tables sent agree with the curve drawn.
std::uint8_t LineEntry(int XG, int YG, int XL, int YL, int M);

// Settings address of curve 0 (gas pressure), 1 (reducer temperature) or
// 2 (gas temperature); 0 for any other number.
int Base(int Curve);

// The curve at Base of the 256-byte settings image expanded into the
// 256-entry table: straight lines between the present nodes, the outermost
// present nodes' values carried out to both ends of the table; a curve with
// fewer than two present nodes gives a table of no correction.
void Expand(const std::uint8_t* Settings, int Base, std::uint8_t* Table);

} // namespace CorrectionCurve
