/*
 * Runs one FTDI cable as a serial port with blocking calls. OpenBy gets a libftdi context and
 * starts the reader thread, which fills FRing and gathers FErrors and FEvents; Read, TakeStatus
 * and WaitEvent take them out again. FMutex guards this shared state and FChanged announces
 * changes to it, while requests to the chip go through OnChip under FChipMutex. The two mutexes
 * are not held together, so a slow USB transfer does not hold up the reader or a waiting Read.
 * Close stops the reader first and frees the context afterwards.
 */
#include "platform/d2xx/TFtdiBackEnd.h"

#include "platform/d2xx/FtdiApi.h"
#include "platform/d2xx/FtdiPackets.h"

#include <algorithm>
#include <ftdi.h>
#include <libusb.h>
#include <vector>

using namespace Win32;

namespace {
// What a gone cable's calls report: the port takes it as the device lost.
constexpr std::uint32_t GoneError = ERROR_ACCESS_DENIED;
// How long one bulk read may block when the chip sends nothing at all.
constexpr unsigned ReadTimeOutMs = 100;
constexpr std::uint32_t ModemBits = MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON;

// Sends the line settings with the break state.
bool SendLine(ftdi_context* Context, const DCB& State, bool Break)
{
    const auto bits = State.ByteSize == 7 ? BITS_7 : BITS_8;
    // Stop bits and parity have the same numbers in a DCB as in libftdi, such as 2 for two stop
    // bits and for even parity, so a cast will do; a value out of range becomes 0, one stop bit or
    // no parity.
    const auto stop = static_cast<ftdi_stopbits_type>(State.StopBits <= TWOSTOPBITS ? State.StopBits : 0);
    const auto parity = static_cast<ftdi_parity_type>(State.Parity <= SPACEPARITY ? State.Parity : 0);
    int flow = SIO_DISABLE_FLOW_CTRL;
    // One flow control mode can be sent, so the first match wins: RTS/CTS before DTR/DSR before
    // XON/XOFF.
    if (State.fOutxCtsFlow || State.fRtsControl == RTS_CONTROL_HANDSHAKE)
        flow = SIO_RTS_CTS_HS;
    else if (State.fOutxDsrFlow || State.fDtrControl == DTR_CONTROL_HANDSHAKE)
        flow = SIO_DTR_DSR_HS;
    else if (State.fOutX || State.fInX)
        flow = SIO_XON_XOFF_HS;
    // The break state travels in the line property request, which is why SetLine and SetBreak both
    // send the full settings.
    return ftdi_set_baudrate(Context, static_cast<int>(State.BaudRate)) == 0
        && ftdi_set_line_property2(Context, bits, stop, parity, Break ? BREAK_ON : BREAK_OFF) == 0
        && ftdi_setflowctrl(Context, flow) == 0
        && ftdi_setdtr_rts(Context, State.fDtrControl == DTR_CONTROL_ENABLE ? 1 : 0,
               State.fRtsControl == RTS_CONTROL_ENABLE ? 1 : 0)
        == 0;
}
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
    ftdi_context* context = FApi->OpenCable(Address, How, &handle, &error);
    if (!context)
        return error;
    // Afterwards the status heading every packet keeps the modem lines fresh.
    unsigned short status = 0;
    if (ftdi_poll_modem_status(context, &status) == 0)
        FModemStatus = status & ModemBits;
    {
        std::lock_guard chip(FChipMutex);
        FContext = context;
    }
    // The reader may report a loss before FOpen is set; FGone is not reset below, so that loss is
    // kept.
    FReader = std::thread([this, context] { ReadLoop(context); });
    // Only now may Close end the reader and free the context.
    std::lock_guard lock(FMutex);
    FOpen = true;
    FHandle = handle;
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
        if (!FOpen || FClosed)
            return ERROR_INVALID_HANDLE;
        // Set together under the lock: a second Close gets ERROR_INVALID_HANDLE, and a blocked
        // Read or WaitEvent ends as aborted.
        FClosed = FAborted = true;
        handle = FHandle;
    }
    FChanged.notify_all();
    FStop = true;
    // Joined without FMutex, which the reader needs in Received, LineErrors and Lost to finish its
    // round; holding it here would deadlock.
    if (FReader.joinable())
        FReader.join();
    {
        // Waits for a request still on the chip; one that comes later finds FContext null in
        // OnChip.
        std::lock_guard chip(FChipMutex);
        ftdi_usb_close(FContext);
        ftdi_free(FContext);
        FContext = nullptr;
    }
    FApi->Close(handle);
    return ERROR_SUCCESS;
}

// The caller holds FMutex. Closed is tested before gone, so a lost cable that was then closed
// reports ERROR_INVALID_HANDLE.
std::uint32_t TFtdiBackEnd::Usable() const
{
    if (!FOpen || FClosed)
        return ERROR_INVALID_HANDLE;
    return FGone ? GoneError : ERROR_SUCCESS;
}

template <class TRequest>
std::uint32_t TFtdiBackEnd::OnChip(TRequest Request)
{
    {
        std::lock_guard lock(FMutex);
        if (const std::uint32_t error = Usable())
            return error;
    }
    // Close may have run between the two locks, so the context is tested again before Request gets
    // it.
    std::lock_guard chip(FChipMutex);
    if (!FContext)
        return ERROR_INVALID_HANDLE;
    return Request(FContext) ? ERROR_SUCCESS : GoneError;
}

// ---------------------------------------------------------------- settings

std::uint32_t TFtdiBackEnd::SetLine(const DCB& State)
{
    bool on;
    {
        std::lock_guard lock(FMutex);
        on = FBreak;
    }
    const std::uint32_t error = OnChip([&](ftdi_context* context) { return SendLine(context, State, on); });
    // FState changes only after success, so a later SetBreak resends settings the chip accepted.
    if (error == ERROR_SUCCESS) {
        std::lock_guard lock(FMutex);
        FState = State;
    }
    return error;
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
    DCB state;
    {
        std::lock_guard lock(FMutex);
        state = FState;
    }
    const std::uint32_t error = OnChip([&](ftdi_context* context) { return SendLine(context, state, On); });
    if (error == ERROR_SUCCESS) {
        std::lock_guard lock(FMutex);
        FBreak = On;
    }
    return error;
}

// ---------------------------------------------------------------- transfers

std::uint32_t TFtdiBackEnd::Read(void* Buffer, std::uint32_t Size, std::uint32_t& Transferred)
{
    // Takes bytes as they come until Size is reached or a time-out is due. A time-out counts as
    // success, with Transferred telling how many bytes were got; on an open port Size 0 succeeds
    // at once.
    Transferred = 0;
    std::unique_lock lock(FMutex);
    // Bytes that came before a loss are still read; the loss ends the read.
    if (!FOpen || FClosed)
        return ERROR_INVALID_HANDLE;
    const COMMTIMEOUTS t = FTimeOuts;
    // The initial FTimeOuts has this form, so until SetTimeOuts is called a read returns what the
    // ring holds.
    const bool atOnce
        = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    const bool anyByteEnds = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD;
    // Worked out in 64 bits, as the product can exceed 32: with 2 ms a byte, 100 bytes and a
    // constant of 50 the limit is 250 ms. A total of 0 sets no deadline.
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
        // The interval counts from the last bytes taken: at 20 ms, with a byte taken 100 ms into a
        // 250 ms limit, the read is due at 120 ms. Before the first byte lastByte is still the
        // maximum, and adding to it would overflow.
        if (t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD && Transferred > 0)
            due = std::min(deadline, lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout));
        // Tested before the abort and the loss, so bytes already in the ring can still complete a
        // read.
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
    const std::uint32_t error = OnChip([&](ftdi_context* context) {
        const int n = ftdi_write_data(context, static_cast<const unsigned char*>(Buffer), static_cast<int>(Size));
        Transferred = n > 0 ? static_cast<std::uint32_t>(n) : 0;
        return n >= 0;
    });
    // A failed write counts as the loss of the cable and wakes blocked readers; a closed port
    // gives another code and marks nothing.
    if (error == GoneError)
        Lost();
    if (error != ERROR_SUCCESS)
        return error;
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
    // Write returns after the chip has taken the bytes, so none are queued here.
    Status.OutQueue = 0;
    // Taking the errors clears them, so the next call reports new ones only.
    Status.Errors = std::exchange(FErrors, 0);
    return ERROR_SUCCESS;
}

std::uint32_t TFtdiBackEnd::ModemLines(std::uint32_t& Lines)
{
    std::lock_guard lock(FMutex);
    const std::uint32_t error = Usable();
    Lines = error ? 0 : FModemStatus.load();
    return error;
}

std::uint32_t TFtdiBackEnd::Purge(bool Input, bool Output)
{
    {
        std::lock_guard lock(FMutex);
        if (const std::uint32_t error = Usable())
            return error;
        if (Input)
            FRing.clear();
    }
    if (!Input && !Output)
        return ERROR_SUCCESS;
    const std::uint32_t error = OnChip([&](ftdi_context* context) {
        return (!Input || ftdi_tciflush(context) == 0) && (!Output || ftdi_tcoflush(context) == 0);
    });
    if (error == GoneError)
        Lost();
    return error;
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
        // Wake ends the wait with success and Events 0. The flag stays set until a wait takes it,
        // so a Wake that comes before the wait is not lost, and several in a row count as one.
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
        // Nothing in this class clears the flag, so later event waits, and reads that would block,
        // end as aborted too.
        FAborted = true;
    }
    FChanged.notify_all();
}

// ---------------------------------------------------------------- the reader thread

void TFtdiBackEnd::ReadLoop(ftdi_context* Context)
{
    const int packet = Context->max_packet_size > 2 ? Context->max_packet_size : 64;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(packet) * 8);
    while (!FStop) {
        int length = 0;
        const int rc = libusb_bulk_transfer(Context->usb_dev, static_cast<unsigned char>(Context->out_ep),
            buffer.data(), static_cast<int>(buffer.size()), &length, ReadTimeOutMs);
        if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT && rc != LIBUSB_ERROR_INTERRUPTED) {
            if (!FStop)
                Lost();
            return;
        }
        const TFtdiPackets packets
            = SplitFtdiPackets(buffer.data(), static_cast<std::size_t>(length), static_cast<std::size_t>(packet));
        if (packets.HasModemStatus)
            FModemStatus = packets.ModemStatus;
        Received(packets.Data.data(), packets.Data.size());
        LineErrors(packets.LineErrors);
    }
}

void TFtdiBackEnd::Received(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return;
    {
        std::lock_guard lock(FMutex);
        // With 65000 bytes held there is room for 536, so of 1000 new ones the last 464 are
        // dropped.
        const std::size_t room = RingSize - FRing.size();
        if (Size > room) {
            FErrors |= CE_RXOVER;
            Size = room;
        }
        FRing.insert(FRing.end(), Data, Data + Size);
        // CE_RXOVER stays in FErrors until TakeStatus, so input arriving before that raises EV_ERR
        // again.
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
        FErrors |= Errors;
        FEvents |= EV_ERR | (Errors & CE_BREAK ? EV_BREAK : 0);
    }
    FChanged.notify_all();
}

void TFtdiBackEnd::Lost()
{
    {
        std::lock_guard lock(FMutex);
        // FRing is left alone, so Read can still hand out what came before the loss.
        FGone = true;
    }
    FChanged.notify_all();
}
