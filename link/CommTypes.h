#pragma once
// Types of the port components: line settings and their enumerations, line
// events and errors as bit numbers, and the event signatures every port
// raises. Values are those of the system serial interface, so they pass to
// the device layer unchanged.

#include "platform/serial/Win32Comm.h"
#include "platform/vcl/TClosure.h"

#include <QString>
#include <cstdint>

class TObject;

enum TSerialParity : std::uint8_t {
    sParityNone = 0,
    sParityOdd = 1,
    sParityEven = 2,
    sParityMark = 3,
    sParitySpace = 4
};
enum TSerialStopBits : std::uint8_t { sStopBits1 = 0, sStopBits1_5 = 1, sStopBits2 = 2 };
enum TCommDTRControl : std::uint8_t { cDTR_Disable = 0, cDTR_Enable = 1, cDTR_HandShake = 2 };
enum TCommRTSControl : std::uint8_t { cRTS_Disable = 0, cRTS_Enable = 1, cRTS_Handshake = 2, cRTS_Toggle = 3 };
enum TCommCloseReason : std::uint8_t { ccReasonClose = 0, ccReasonReOpen = 1, ccReasonError = 2 };

// Bit numbers of TCommEvents and TCommEventMask.
enum TCommEvent : std::uint8_t {
    cEvRxReceive = 0,
    cEvRxEvtChar = 1,
    cEvTxEmpty = 2,
    cEvCTS = 3,
    cEvDSR = 4,
    cEvRLSD = 5,
    cEvRxBreak = 6,
    cEvRxError = 7,
    cEvRxRing = 8,
    cEvPERR = 9,
    cEvRx80Full = 10,
    cEvCustom1 = 11,
    cEvCustom2 = 12,
};
// A set of TCommEvent, one bit each; all thirteen is 0x1FFF.
using TCommEvents = std::uint32_t;
using TCommEventMask = std::uint16_t;
constexpr TCommEvents AllCommEvents = 0x1FFF;

// Bit numbers of TCommErrorMask.
enum TCommError : std::uint8_t {
    cErrRxOver = 0,
    cErrRxOverrun = 1,
    cErrRxParity = 2,
    cErrRxFrame = 3,
    cErrRxBreak = 4,
    cErrReserved_5 = 5,
    cErrReserved_6 = 6,
    cErrReserved_7 = 7,
    cErrTxFull = 8,
    cErrPTO = 9,
    cErrIOE = 10,
    cErrDNS = 11,
    cErrOOP = 12,
    cErrReserved_13 = 13,
    cErrReserved_14 = 14,
    cErrMode = 15,
};
using TCommErrorMask = std::uint32_t;

constexpr std::uint32_t Bit(unsigned Number)
{
    return 1u << Number;
}

using TCommPurgeMask = std::uint32_t;   // Win32::PURGE_*
using TCommModemStatus = std::uint32_t; // Win32::MS_*_ON
using TCommStatusMask = std::uint32_t;  // bits of TCommStatus::Flags
// 1 none, 2 hardware handshake, 3 XON/XOFF; other values are refused.
using TCommFlowControl = int;

using TCommState = Win32::DCB;
using TCommStatus = Win32::COMSTAT;

using TCommOpenEvent = TClosure<void(TObject* Sender, const QString& PortName, std::uint32_t Result)>;
using TCommCloseEvent
    = TClosure<void(TObject* Sender, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason)>;
using TCommEventEvent = TClosure<void(TObject* Sender, TCommEventMask EventMask, std::uint32_t Result,
    const TCommStatus& Status, TCommErrorMask Errors)>;
using TCommStatusEvent = TClosure<void(TObject* Sender, const TCommStatus& Status, TCommErrorMask Errors)>;
using TCommErrorEvent = TClosure<void(TObject* Sender, TCommErrorMask Errors)>;
using TCommTransferEvent = TClosure<void(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t Transferred, TCommErrorMask Errors, std::uint32_t Result)>;
// Speed in bits per second, 0 when the receive has gone idle; SysTime is
// TCommPort::SystemTime of the measurement.
using TCommSpeedEvent = TClosure<void(TObject* Sender, std::uint32_t Speed, std::uint64_t SysTime)>;
using TCommModemLostEvent = TClosure<void(TObject* Sender, std::uint32_t Result)>;
