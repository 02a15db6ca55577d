#pragma once
#include "platform/serial/Win32Comm.h"

#include <termios.h>

// Line settings in the system's terms: what a port asks the tty driver for.
namespace SerialTermios {

// Raw 8-bit line from Dcb (speed, data bits, parity, stop bits, flow
// control), built on Base. False with ERROR_INVALID_PARAMETER for a speed or
// character size the driver cannot take. Parity errors are left to the
// error counters, so received bytes pass unchanged.
bool FromDcb(const Win32::DCB& Dcb, termios& Base);

// Whether the driver took Asked but for the parity bit, as read back in Now.
// A pseudo-terminal carries no parity: the kernel drops it and keeps the
// rest, and the C library then reports the whole change as refused.
bool TookAllButParity(const termios& Asked, const termios& Now);

// Microseconds one character takes at Dcb's settings.
unsigned CharacterMicroseconds(const Win32::DCB& Dcb);

} // namespace SerialTermios
