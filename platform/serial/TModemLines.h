#pragma once
#include <functional>

// The modem lines of one open device: what they are now, and word of each
// change as it happens, so that a change on an idle line is reported at
// once.
class TModemLines {
public:
    TModemLines() = default;
    TModemLines(const TModemLines&) = delete;
    TModemLines& operator=(const TModemLines&) = delete;
    virtual ~TModemLines() = default;

    // The lines now (TIOCM_* bits); false with errno when they cannot be
    // read (ENOTTY or EINVAL: the device has none).
    virtual bool Get(int& Lines) = 0;
    // Calls Changed, from a thread of its own, after each change of CTS,
    // DSR, RI or CD until the object goes. A device that cannot tell never
    // calls it.
    virtual void Watch(std::function<void()> Changed) = 0;
};
