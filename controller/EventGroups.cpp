#include "controller/EventGroups.h"

namespace EventGroups {

namespace {

// Groups whose flag bits each stand for one code, counted up from First.
struct TBitGroup {
    std::int32_t Group;
    int Bits;
    TZdarzenia First;
};
constexpr TBitGroup BitGroups[] = { { 1, 3, 1 }, { 10, 6, 4 }, { 20, 7, 10 } };

constexpr std::int32_t PetrolSwitchGroup = 253;
constexpr TZdarzenia PetrolSwitchBase = 253;

} // namespace

TZdarzeniaList BuildEventList(std::int32_t Group, std::int32_t Flags)
{
    TZdarzeniaList codes;
    for (const TBitGroup& bits : BitGroups) {
        if (bits.Group != Group)
            continue;
        for (int k = 0; k < bits.Bits; ++k)
            if (Flags >> k & 1)
                codes.push_back(bits.First + k);
        return codes;
    }
    switch (Group) {
    case 21: // emulators on, waiting for an injection pulse
        codes.push_back(17);
        break;
    case 30: // emulators off, waiting for an injection pulse
        codes.push_back(18);
        break;
    case PetrolSwitchGroup:
        if (Flags >= 1)
            codes.push_back(-(PetrolSwitchBase + Flags));
        break;
    default:
        break;
    }
    return codes;
}

} // namespace EventGroups
