/*
 * Derives an error's cylinder, text indexes and warning state from its code alone, by arithmetic
 * on fixed code ranges.
 */
#include "controller/TBladSterownika.h"

namespace {
bool PerCylinder(std::int32_t Code)
{
    return Code >= 24 && Code <= 47;
}
} // namespace

int TBladSterownika::Cylinder() const
{
    // The range starts at 24, a multiple of 8, so the low three bits count cylinders from 0: code
    // 26 gives 2.
    return PerCylinder(Code) ? Code & 7 : -1;
}

int TBladSterownika::NameTextIndex() const
{
    // Code 15 moves to 22, 16-19 to 15-18 and 20-23 to 23-26, which leaves 19-21 free for the
    // three per-cylinder names below.
    if (Code >= 15 && Code <= 23)
        return Code + ((Code & 4) << (1 - Code / 16)) - 1;
    if (PerCylinder(Code))
        return 16 + Code / 8;
    return Code;
}

int TBladSterownika::GroupTextIndex() const
{
    if (Code < 0 || Code >= 48)
        return 0;
    if (PerCylinder(Code))
        return 4;
    // Only the lower half of each eight codes has a group: 0-3 give 1, 8-11 give 2, 16-19 give 3.
    return Code & 4 ? 0 : Code / 8 + 1;
}

bool TBladSterownika::IsWarning() const
{
    return Code < 0 || (Code >= 4 && Code <= 7) || (Code >= 12 && Code <= 15) || (Code >= 40 && Code <= 47);
}
