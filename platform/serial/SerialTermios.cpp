/*
 * Translates a Win32 DCB into termios settings and works out how long a character takes on the
 * line. FromDcb checks the values before it touches Base, so a refused DCB leaves the caller's
 * settings as they were.
 */
#include "platform/serial/SerialTermios.h"

namespace SerialTermios {

namespace {
// B0 stands for a rate that is not in the table; FromDcb refuses it, since B0 set on a tty means
// hang up.
speed_t Speed(Win32::DWORD Baud)
{
    switch (Baud) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}
} // namespace

bool FromDcb(const Win32::DCB& Dcb, termios& Base)
{
    const speed_t speed = Speed(Dcb.BaudRate);
    if (speed == B0 || Dcb.ByteSize < 5 || Dcb.ByteSize > 8 || Dcb.Parity > Win32::SPACEPARITY
        || Dcb.StopBits > Win32::TWOSTOPBITS) {
        Win32::SetLastError(Win32::ERROR_INVALID_PARAMETER);
        return false;
    }
    cfmakeraw(&Base);
    Base.c_cflag |= CLOCAL | CREAD;
    // The fields are cleared first because the bits below are only ever added with OR.
    Base.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    Base.c_cflag |= sizes[Dcb.ByteSize - 5];
    switch (Dcb.Parity) {
    case Win32::ODDPARITY:
        Base.c_cflag |= PARENB | PARODD;
        break;
    case Win32::EVENPARITY:
        Base.c_cflag |= PARENB;
        break;
    case Win32::MARKPARITY:
        // With CMSPAR the parity bit is constant: 1 with PARODD, 0 without it.
        Base.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case Win32::SPACEPARITY:
        Base.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // termios knows one or two stop bits, so one and a half becomes two.
    if (Dcb.StopBits != Win32::ONESTOPBIT)
        Base.c_cflag |= CSTOPB;
    if (Dcb.fOutxCtsFlow || Dcb.fRtsControl == Win32::RTS_CONTROL_HANDSHAKE)
        Base.c_cflag |= CRTSCTS;
    Base.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (Dcb.fOutX)
        Base.c_iflag |= IXON;
    if (Dcb.fInX)
        Base.c_iflag |= IXOFF;
    Base.c_cc[VSTART] = static_cast<cc_t>(Dcb.XonChar);
    Base.c_cc[VSTOP] = static_cast<cc_t>(Dcb.XoffChar);
    // With VMIN 0 a read of an empty queue could return 0, which TSerialFile takes for a lost
    // device; with 1 it fails with EAGAIN.
    Base.c_cc[VMIN] = 1;
    Base.c_cc[VTIME] = 0;
    cfsetispeed(&Base, speed);
    cfsetospeed(&Base, speed);
    return true;
}

bool TookAllButParity(const termios& Asked, const termios& Now)
{
    const tcflag_t parity = PARENB | PARODD | CMSPAR;
    return (Asked.c_cflag & ~parity) == (Now.c_cflag & ~parity) && cfgetospeed(&Asked) == cfgetospeed(&Now)
        && cfgetispeed(&Asked) == cfgetispeed(&Now);
}

unsigned CharacterMicroseconds(const Win32::DCB& Dcb)
{
    // Start bit, data, parity and stop bits, rounded up: 9600 baud with 8 data bits, no parity and
    // one stop bit is 10 bits, or 1042 microseconds. A zero rate gives one second instead of a
    // division by zero.
    const unsigned bits = 1 + Dcb.ByteSize + (Dcb.Parity != Win32::NOPARITY) + (Dcb.StopBits ? 2 : 1);
    return Dcb.BaudRate ? (bits * 1000000u + Dcb.BaudRate - 1) / Dcb.BaudRate : 1000000u;
}

} // namespace SerialTermios
