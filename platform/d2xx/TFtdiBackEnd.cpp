#include "platform/d2xx/TFtdiBackEnd.h"

#include "platform/d2xx/FtdiApi.h"

#include <algorithm>

using namespace Win32;

namespace {
// What a gone cable's calls report: the port takes it as the device lost.
constexpr std::uint32_t GoneError = ERROR_ACCESS_DENIED;
} // namespace

TFtdiBackEnd::TFtdiBackEnd() : FApi(FtdiApi::Instance())
{
}

TFtdiBackEnd::~TFtdiBackEnd()
{
    Close();
}

std::uint32_t TFtdiBackEnd::OpenBy(const void* Address, std::uint32_t How)
{
    D2xx::FT_HANDLE handle = nullptr;
    std::uint32_t error = ERROR_SUCCESS;
    std::unique_ptr<TFtdiWire> wire = FApi->OpenCable(Address, How, &handle, &error);
    if (!wire)
        return error;
    {
        std::lock_guard lock(FMutex);
        FWire = std::move(wire);
        FHandle = handle;
    }
    FWire->Start(*this);
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::Open(const QString& Name)
{
    const QByteArray serial = Name.toLatin1();
    return OpenBy(serial.constData(), D2xx::FT_OPEN_BY_SERIAL_NUMBER);
}

D2xx::FT_HANDLE TFtdiBackEnd::Handle() const
{
    std::lock_guard lock(FMutex);
    return FClosed ? nullptr : FHandle;
}

std::uint32_t TFtdiBackEnd::Close()
{
    D2xx::FT_HANDLE handle;
    {
        std::lock_guard lock(FMutex);
        if (!FWire || FClosed)
            return ERROR_INVALID_HANDLE;
        FClosed = FAborted = true;
        handle = FHandle;
    }
    FChanged.notify_all();
    FWire->Close();
    FApi->Close(handle);
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::Usable() const
{
    if (!FWire || FClosed)
        return ERROR_INVALID_HANDLE;
    return FGone ? GoneError : ERROR_SUCCESS;
}

TFtdiWire* TFtdiBackEnd::Wire(std::uint32_t& Error)
{
    std::lock_guard lock(FMutex);
    Error = Usable();
    return Error ? nullptr : FWire.get();
}

std::uint32_t TFtdiBackEnd::Control(bool Done)
{
    if (Done)
        return ERROR_SUCCESS;
    Lost();
    return GoneError;
}

// ---------------------------------------------------------------- settings

std::uint32_t TFtdiBackEnd::SetLine(const DCB& State)
{
    std::uint32_t error;
    TFtdiWire* wire = Wire(error);
    if (!wire)
        return error;
    bool on;
    {
        std::lock_guard lock(FMutex);
        on = FBreak;
    }
    if (!wire->SetLine(State, on))
        return GoneError;
    std::lock_guard lock(FMutex);
    FState = State;
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::SetTimeOuts(const COMMTIMEOUTS& TimeOuts)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    FTimeOuts = TimeOuts;
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::SetBreak(bool On)
{
    std::uint32_t error;
    TFtdiWire* wire = Wire(error);
    if (!wire)
        return error;
    DCB state;
    {
        std::lock_guard lock(FMutex);
        state = FState;
    }
    if (!wire->SetLine(state, On))
        return GoneError;
    std::lock_guard lock(FMutex);
    FBreak = On;
    return ERROR_SUCCESS;
}

// ---------------------------------------------------------------- transfers

std::uint32_t TFtdiBackEnd::Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred)
{
    Transferred = 0;
    std::unique_lock lock(FMutex);
    // Bytes that came before a loss are still read; the loss ends the read.
    if (!FWire || FClosed)
        return ERROR_INVALID_HANDLE;
    const COMMTIMEOUTS t = FTimeOuts;
    const bool atOnce
        = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    const bool anyByteEnds = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD;
    const std::uint64_t total = anyByteEnds
        ? t.ReadTotalTimeoutConstant
        : std::uint64_t(t.ReadTotalTimeoutMultiplier) * Size + t.ReadTotalTimeoutConstant;
    auto deadline = Clock::time_point::max();
    if (total != 0 && !(anyByteEnds && t.ReadTotalTimeoutConstant == MAXDWORD))
        deadline = TimeOutEnd(Clock::now(), total);
    auto* bytes = static_cast<std::uint8_t*>(Buffer);
    auto lastByte = Clock::time_point::max();
    for (;;) {
        const auto n = std::min<std::size_t>(FRing.size(), Size - Transferred);
        if (n > 0) {
            std::copy_n(FRing.begin(), n, bytes + Transferred);
            FRing.erase(FRing.begin(), FRing.begin() + static_cast<std::ptrdiff_t>(n));
            Transferred += static_cast<std::uint32_t>(n);
            lastByte = Clock::now();
        }
        auto due = deadline;
        if (t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD && Transferred > 0)
            due = std::min(deadline, lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout));
        if (Transferred == Size || atOnce || (anyByteEnds && Transferred > 0) || Clock::now() >= due)
            return ERROR_SUCCESS;
        if (FAborted)
            return ERROR_OPERATION_ABORTED;
        if (const std::uint32_t error = Usable())
            return error;
        if (due == Clock::time_point::max())
            FChanged.wait(lock);
        else
            FChanged.wait_until(lock, due);
    }
}

std::uint32_t TFtdiBackEnd::Write(const void* Buffer, std::uint32_t Size, std::uint32_t& Transferred)
{
    Transferred = 0;
    std::uint32_t error;
    TFtdiWire* wire = Wire(error);
    if (!wire)
        return error;
    if (!wire->Send(static_cast<const std::uint8_t*>(Buffer), Size, Transferred)) {
        Lost();
        return GoneError;
    }
    {
        std::lock_guard lock(FMutex);
        FEvents |= EV_TXEMPTY;
    }
    FChanged.notify_all();
    return ERROR_SUCCESS;
}

// ---------------------------------------------------------------- line state

std::uint32_t TFtdiBackEnd::TakeStatus(TLineStatus& Status)
{
    std::lock_guard lock(FMutex);
    if (const std::uint32_t error = Usable())
        return error;
    Status.InQueue = static_cast<std::uint32_t>(FRing.size());
    Status.OutQueue = 0;
    Status.Errors = std::exchange(FErrors, 0);
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::ModemLines(std::uint32_t& Lines)
{
    Lines = 0;
    std::uint32_t error;
    TFtdiWire* wire = Wire(error);
    if (!wire)
        return error;
    return Control(wire->ModemStatus(Lines));
}

std::uint32_t TFtdiBackEnd::Purge(bool Input, bool Output)
{
    std::uint32_t error;
    TFtdiWire* wire = Wire(error);
    if (!wire)
        return error;
    if (Input) {
        std::lock_guard lock(FMutex);
        FRing.clear();
    }
    if (!Input && !Output)
        return ERROR_SUCCESS;
    return Control(wire->Purge(Input, Output));
}

// ---------------------------------------------------------------- events

std::uint32_t TFtdiBackEnd::WaitEvent(std::uint32_t Mask, std::uint32_t Milliseconds, std::uint32_t& Events)
{
    Events = 0;
    std::unique_lock lock(FMutex);
    const auto end = Milliseconds == INFINITE ? Clock::time_point::max() : TimeOutEnd(Clock::now(), Milliseconds);
    for (;;) {
        if (FAborted)
            return ERROR_OPERATION_ABORTED;
        if (const std::uint32_t error = Usable())
            return error;
        // Events outside the mask are let go, as the ones before a wait.
        if ((Events = std::exchange(FEvents, 0) & Mask))
            return ERROR_SUCCESS;
        if (std::exchange(FWoken, false))
            return ERROR_SUCCESS;
        if (Clock::now() >= end)
            return WAIT_TIMEOUT;
        if (end == Clock::time_point::max())
            FChanged.wait(lock);
        else
            FChanged.wait_until(lock, end);
    }
}

void TFtdiBackEnd::Wake()
{
    {
        std::lock_guard lock(FMutex);
        FWoken = true;
    }
    FChanged.notify_all();
}

void TFtdiBackEnd::Abort()
{
    {
        std::lock_guard lock(FMutex);
        FAborted = true;
    }
    FChanged.notify_all();
}

// ---------------------------------------------------------------- from the wire

void TFtdiBackEnd::Received(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return;
    {
        std::lock_guard lock(FMutex);
        if (FClosed)
            return;
        const std::size_t room = RingSize - FRing.size();
        if (Size > room) {
            FErrors |= CE_RXOVER;
            Size = room;
        }
        FRing.insert(FRing.end(), Data, Data + Size);
        FEvents |= EV_RXCHAR | (FErrors & CE_RXOVER ? EV_ERR : 0);
    }
    FChanged.notify_all();
}

void TFtdiBackEnd::LineErrors(std::uint32_t Errors)
{
    if (Errors == 0)
        return;
    {
        std::lock_guard lock(FMutex);
        if (FClosed)
            return;
        FErrors |= Errors;
        FEvents |= EV_ERR | (Errors & CE_BREAK ? EV_BREAK : 0);
    }
    FChanged.notify_all();
}

void TFtdiBackEnd::Lost()
{
    {
        std::lock_guard lock(FMutex);
        FGone = true;
    }
    FChanged.notify_all();
}
