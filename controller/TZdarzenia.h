#pragma once
// One code of the controller's current wait, block or petrol-switch reasons:
// positive codes are wait and block reasons, -(253 + r) says the controller
// went back to petrol for reason r, and the calibration adds codes of its own.
#include <cstdint>
#include <vector>

using TZdarzenia = std::int32_t;
using TZdarzeniaList = std::vector<TZdarzenia>;
