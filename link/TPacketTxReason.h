#pragma once
// Why the link transmits, or settles the reply it waits for.
#include <cstdint>

enum TPacketTxReason : std::uint8_t {
    ptrManual = 0,
    ptrPortClosed = 1,
    ptrRxTimeOut = 2,
    ptrRxEmpty = 3,
    ptrRxIncome = 4,
    ptrSending = 5,
    ptrWriteCompleted = 6,
    ptrTxTimeOut = 7,
};
