#pragma once
#include <QString>

// Holds a serial device against other programs with the lock the serial
// port takes on its device file. A device that is not there needs none.
class TDeviceLock {
public:
    explicit TDeviceLock(const QString& Path);
    ~TDeviceLock();
    TDeviceLock(const TDeviceLock&) = delete;
    TDeviceLock& operator=(const TDeviceLock&) = delete;

    // False when another program holds the device, by this lock or by the
    // device's exclusive mode.
    bool Taken() const { return FTaken; }

private:
    int FFd = -1;
    bool FTaken = true;
};
