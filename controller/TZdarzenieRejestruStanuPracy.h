#pragma once
// One entry of the operating-state log: the event type and its time in
// seconds.
#include <cstdint>

struct TZdarzenieRejestruStanuPracy {
    std::int32_t Type = 0;
    double Time = 0;

    TZdarzenieRejestruStanuPracy() = default;
    TZdarzenieRejestruStanuPracy(std::int32_t AType, double ATime) : Type(AType), Time(ATime) {}
};
static_assert(sizeof(TZdarzenieRejestruStanuPracy) == 16);
