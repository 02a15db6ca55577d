#pragma once
#include "platform/serial/Win32Comm.h"

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// An FTDI chip on a cable in memory, as libftdi1 and libusb see it: plugged
// in or pulled, what the program sent on it, the line settings it was given.
// The test plays the far end with Receive; the program reads what the chip
// would send, raw USB packets of up to 64 bytes headed by the modem and line
// status, with a status-only packet every latency period when no byte came.
class FakeFtdiCable : public std::enable_shared_from_this<FakeFtdiCable> {
public:
    // Id: USB vendor in the high 16 bits, product in the low 16. LocId: the
    // bus in bits 16-23, the port path four bits a hub level in bits 0-15.
    FakeFtdiCable(const char* Serial, std::uint32_t Id, std::uint32_t LocId, const char* Description);

    const std::string Serial;
    const std::uint32_t Id;
    const std::uint8_t Bus;
    // The port path from the root hub: at first the one LocId holds; a test
    // may give a deeper one, or ports above 15, before the cable is listed.
    std::vector<std::uint8_t> Ports;
    const std::string Description;

    void Plug();
    // The cable is gone: an open reader gets what was sent before, then the
    // loss.
    void Pull();
    bool Plugged() const { return Locked(FPlugged); }
    // Bytes from the far end; returns once the program's reader took them
    // and came back for more (or the cable is closed or gone).
    void Receive(const QByteArray& Bytes);
    // The line errors (Win32::CE_* bits) in the line status of every packet
    // from now on, status-only packets included, as a chip reports a held
    // break or error.
    void LineErrors(std::uint32_t Errors);
    // Setting the line fails from now on (a chip that refuses).
    void SetRefuseLine(bool Refuse);

    QByteArray Sent() const { return Locked(FSent); }
    Win32::DCB Line() const { return Locked(FLine); }
    bool Open() const { return Locked(FOpen); }
    int Opens() const { return Locked(FOpens); }
    // How often the program's reader asked for packets.
    int Reads() const { return Locked(FReads); }

    // ---- the chip's side, for the fake libftdi1 and libusb
    bool OpenChip();
    void CloseChip();
    void SetLatency(unsigned Milliseconds);
    // A bulk read of up to Length bytes: what the chip sends within one
    // latency period; false when the cable is gone and sent everything.
    bool Transfer(unsigned char* Data, int Length, int& Transferred);
    bool Send(const unsigned char* Data, int Size);
    bool SetBaudRate(int Baud);
    bool SetLineProperties(int Bits, int StopBits, int Parity);
    // The modem status byte, then the line status byte.
    bool ModemStatus(unsigned short& Status) const;
    bool Control() const;

private:
    std::uint8_t LineByte() const;
    // A field as the other threads leave it.
    template <class T>
    T Locked(const T& Field) const
    {
        std::lock_guard lock(FMutex);
        return Field;
    }

    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    bool FPlugged = true;
    bool FRefuseLine = false;
    bool FOpen = false;
    int FOpens = 0;
    int FReads = 0;
    // Packets handed to the reader that it has not yet come back after.
    bool FInFlight = false;
    unsigned FLatency = 16;
    std::uint32_t FLineErrors = 0;
    std::deque<std::string> FPackets;
    QByteArray FSent;
    Win32::DCB FLine{};
};
