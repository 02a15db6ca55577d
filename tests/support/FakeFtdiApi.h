#pragma once
#include "platform/d2xx/FtdiApi.h"

#include <QByteArray>
#include <memory>
#include <mutex>
#include <vector>

class TFtdiBackEnd;

// An FTDI cable in memory: plugged in or pulled, what the program sent on it,
// the line settings it was given; the test plays the far end with Receive.
class FakeFtdiCable {
public:
    D2xx::FT_DEVICE_LIST_INFO_NODE Node{};
    std::int32_t ComPort = -1;
    // The file that stands for its tty, or empty.
    QString TtyPath;

    void Plug();
    // The cable is gone: an open device loses it at once.
    void Pull();
    bool Plugged() const;
    // Bytes from the far end.
    void Receive(const QByteArray& Bytes);
    void LineErrors(std::uint32_t Errors);
    // Setting the line fails from now on (a chip that refuses).
    void SetRefuseLine(bool Refuse);

    QByteArray Sent() const;
    Win32::DCB Line() const;
    bool Open() const;
    int Opens() const;

private:
    friend class FakeFtdiWire;
    mutable std::mutex mutex_;
    bool plugged_ = true;
    bool refuseLine_ = false;
    QByteArray sent_;
    Win32::DCB line_{};
    TFtdiBackEnd* device_ = nullptr;
    int opens_ = 0;
};

class FakeFtdiApi : public FtdiApi {
public:
    // A cable with the serial number, device id and location given.
    std::shared_ptr<FakeFtdiCable> AddCable(const char* Serial, std::uint32_t Id = 0x04036015,
        std::uint32_t LocId = 0x2131, const char* Description = "");
    // How often the attached cables were listed.
    int Listings() const;

protected:
    bool ListDevices(std::vector<TNode>& List) override;
    std::unique_ptr<TFtdiWire> OpenWire(const TNode& Node) override;
    std::int32_t ComPortNumber(const TNode& Node) override;
    QString TtyPath(const TNode& Node) override;
    DWORD DriverVersion() const override { return 0x00020814; }

private:
    std::shared_ptr<FakeFtdiCable> Find(const TNode& Node) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<FakeFtdiCable>> cables_;
    int listings_ = 0;
};
