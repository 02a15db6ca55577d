#pragma once
#include "tests/support/ftdi/FakeFtdiCable.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <vector>

// The USB buses with FTDI cables in memory, for the fake libftdi1 and libusb
// that the FTDI tests link in place of the real libraries. While a bus
// exists, it is what those libraries find, and the cable driver in use
// (FtdiApi::Instance) looks for ttys and COM links in folders of the bus's
// own, standing for sysfs and /dev.
class FakeFtdiBus {
public:
    FakeFtdiBus();
    ~FakeFtdiBus();
    FakeFtdiBus(const FakeFtdiBus&) = delete;
    FakeFtdiBus& operator=(const FakeFtdiBus&) = delete;

    // The bus in use, or null.
    static FakeFtdiBus* Current();

    // A cable with the serial number, device id and location given.
    std::shared_ptr<FakeFtdiCable> AddCable(const char* Serial, std::uint32_t Id = 0x04036015,
        std::uint32_t LocId = 0x2131, const char* Description = "");
    // The kernel's serial driver shows the cable as a tty that leads to Path.
    void SetTtyPath(const FakeFtdiCable& Cable, const QString& Path);
    // A COM link with the number leads to the cable's tty (made when none).
    void SetComPort(const FakeFtdiCable& Cable, int Number);

    // The plugged cables; each call counts as a listing.
    std::vector<std::shared_ptr<FakeFtdiCable>> List();
    // How often the attached cables were listed.
    int Listings() const;

private:
    QString TtyName(const FakeFtdiCable& Cable) const;

    QTemporaryDir FRoot;
    mutable std::mutex FMutex;
    std::vector<std::shared_ptr<FakeFtdiCable>> FCables;
    int FListings = 0;
};
