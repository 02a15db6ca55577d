// What the port components hear of a failed open.
#include "platform/serial/SerialErrno.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SerialErrno, OpenFailuresNameTheirCause)
{
    struct Case {
        int error;
        Win32::DWORD code;
    };
    const Case cases[] = {
        { ENOENT, Win32::ERROR_FILE_NOT_FOUND },
        { EBUSY, Win32::ERROR_ACCESS_DENIED },
        { ENODEV, Win32::ERROR_DEVICE_NOT_CONNECTED },
        // A Bluetooth device that lost its pairing: the window pairs it again.
        { EBADE, 1397 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialErrno::FromOpen(c.error), c.code) << c.error;
}

} // namespace
