#pragma once
// What the closed-link event points at: the link's result code followed by
// the reason the port closed.
#include "link/CommTypes.h"

#include <cstdint>

struct TLinkClosedInfo {
    std::uint32_t Result = 0;
    TCommCloseReason Reason = ccReasonClose;
};
