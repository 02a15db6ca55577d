/*
 * Plays a chip between two threads: Receive cuts the far end's bytes into packets headed by status
 * bytes, and the reader's Transfer takes them out. FMutex guards the changing state and FChanged
 * wakes whichever side waits. FInFlight stays set from handing packets over until the reader's
 * next Transfer, which tells Receive that they were taken in. The chip must be open before Receive
 * queues anything.
 */
#include "tests/support/ftdi/FakeFtdiCable.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace Win32;

namespace {

constexpr int PacketSize = 64;

// The chip's modem status: clear to send and data set ready (the far end is
// always ready), with the low bits the chip always sets.
constexpr std::uint8_t ModemReady = 0x31;
// Line status bits: the transmitter is empty and idle.
constexpr std::uint8_t LineIdle = 0x60;

} // namespace

FakeFtdiCable::FakeFtdiCable(const char* Serial, std::uint32_t Id, std::uint32_t LocId, const char* Description)
    : Serial(Serial)
    , Id(Id)
    , Bus(static_cast<std::uint8_t>(LocId >> 16))
    , Description(Description)
{
    // The port path is read from the highest four bits down and ends at the first zero: 0x2131
    // gives 2, 1, 3, 1, while 0x2031 gives only 2.
    for (int shift = 12; shift >= 0 && ((LocId >> shift) & 0x0F); shift -= 4)
        Ports.push_back(static_cast<std::uint8_t>((LocId >> shift) & 0x0F));
}

void FakeFtdiCable::Plug()
{
    std::lock_guard lock(FMutex);
    FPlugged = true;
}

void FakeFtdiCable::Pull()
{
    {
        std::lock_guard lock(FMutex);
        // FOpen and the queued packets stay as they are, so the reader still has to close the chip
        // before it can be opened again.
        FPlugged = false;
    }
    FChanged.notify_all();
}

// The caller must hold FMutex, which is not recursive, so this can't lock it again itself.
std::uint8_t FakeFtdiCable::LineByte() const
{
    std::uint8_t line = LineIdle;
    if (FLineErrors & CE_OVERRUN)
        line |= 0x02;
    if (FLineErrors & CE_RXPARITY)
        line |= 0x04;
    if (FLineErrors & CE_FRAME)
        line |= 0x08;
    if (FLineErrors & CE_BREAK)
        line |= 0x10;
    return line;
}

void FakeFtdiCable::Receive(const QByteArray& Bytes)
{
    std::unique_lock lock(FMutex);
    if (!FOpen || !FPlugged)
        return;
    // Two of the 64 bytes are status, which leaves 62 for data: 100 bytes become packets of 64 and
    // 40. The line status is fixed here, when the packet is queued.
    for (qsizetype at = 0; at < Bytes.size(); at += PacketSize - 2)
        FPackets.push_back(
            std::string{ char(ModemReady), char(LineByte()) } + Bytes.mid(at, PacketSize - 2).toStdString());
    FChanged.notify_all();
    // Waiting releases the lock so that Transfer can run, which has to happen on another thread.
    // An empty queue alone isn't enough, as the reader may still be working on the last packets.
    FChanged.wait(lock, [&] { return (FPackets.empty() && !FInFlight) || !FOpen || !FPlugged; });
}

void FakeFtdiCable::LineErrors(std::uint32_t Errors)
{
    std::lock_guard lock(FMutex);
    FLineErrors = Errors;
}

void FakeFtdiCable::SetRefuseLine(bool Refuse)
{
    std::lock_guard lock(FMutex);
    FRefuseLine = Refuse;
}

// ---------------------------------------------------------------- the chip's side

bool FakeFtdiCable::OpenChip()
{
    std::lock_guard lock(FMutex);
    if (!FPlugged || FOpen)
        return false;
    FOpen = true;
    ++FOpens;
    return true;
}

void FakeFtdiCable::CloseChip()
{
    {
        std::lock_guard lock(FMutex);
        FOpen = false;
        // With the queue empty and nothing in flight, a Receive still waiting can return.
        FPackets.clear();
        FInFlight = false;
    }
    FChanged.notify_all();
}

void FakeFtdiCable::SetLatency(unsigned Milliseconds)
{
    std::lock_guard lock(FMutex);
    FLatency = Milliseconds;
}

bool FakeFtdiCable::Transfer(unsigned char* Data, int Length, int& Transferred)
{
    std::unique_lock lock(FMutex);
    ++FReads;
    // Coming back for more is the sign that the previous packets were dealt with, so Receive is
    // woken before this call starts its own wait.
    FInFlight = false;
    FChanged.notify_all();
    FChanged.wait_for(lock, std::chrono::milliseconds(FLatency), [&] { return !FPackets.empty() || !FPlugged; });
    Transferred = 0;
    if (FPackets.empty()) {
        if (!FPlugged)
            return false;
        Data[0] = ModemReady;
        Data[1] = LineByte();
        Transferred = 2;
        return true;
    }
    // Only the last packet of a transfer may be short.
    while (!FPackets.empty() && Transferred + int(FPackets.front().size()) <= Length) {
        // A packet is taken whole or left for the next call: with 64 and 40 bytes queued, a Length
        // of 100 takes the 64 and leaves the 40.
        const std::string packet = FPackets.front();
        FPackets.pop_front();
        std::memcpy(Data + Transferred, packet.data(), packet.size());
        Transferred += int(packet.size());
        if (packet.size() < std::size_t(PacketSize))
            break;
    }
    FInFlight = true;
    return true;
}

bool FakeFtdiCable::Send(const unsigned char* Data, int Size)
{
    std::lock_guard lock(FMutex);
    if (!FPlugged)
        return false;
    FSent.append(reinterpret_cast<const char*>(Data), Size);
    return true;
}

bool FakeFtdiCable::SetBaudRate(int Baud)
{
    std::lock_guard lock(FMutex);
    if (!FPlugged || FRefuseLine)
        return false;
    FLine.BaudRate = static_cast<DWORD>(Baud);
    return true;
}

bool FakeFtdiCable::SetLineProperties(int Bits, int StopBits, int Parity)
{
    std::lock_guard lock(FMutex);
    // A refusal leaves the earlier settings in FLine.
    if (!FPlugged || FRefuseLine)
        return false;
    // libftdi1 numbers stop bits and parity as the system's DCB does.
    FLine.ByteSize = static_cast<std::uint8_t>(Bits);
    FLine.StopBits = static_cast<std::uint8_t>(StopBits);
    FLine.Parity = static_cast<std::uint8_t>(Parity);
    return true;
}

bool FakeFtdiCable::ModemStatus(unsigned short& Status) const
{
    std::lock_guard lock(FMutex);
    // The modem byte is the low one: without line errors the value is 0x6031. It is filled in even
    // when the result is false.
    Status = static_cast<unsigned short>(ModemReady | LineByte() << 8);
    return FPlugged;
}

bool FakeFtdiCable::Control() const
{
    std::lock_guard lock(FMutex);
    return FPlugged;
}
