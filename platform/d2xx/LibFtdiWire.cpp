/*
 * Moves bytes between one opened libftdi context and a device object. Start launches a thread that
 * runs ReadLoop, which splits what the chip sends into modem status, data and line errors and
 * passes the last two to the device. Writes and control requests take turns under mutex_, while
 * the modem lines pass through an atomic. Close ends the thread before it frees the context, so
 * the device given to Start must live until Close has returned.
 */
#include "platform/d2xx/LibFtdiWire.h"

#include "platform/d2xx/FtdiPackets.h"
#include "platform/d2xx/TFtdiBackEnd.h"

#include <ftdi.h>
#include <libusb.h>
#include <vector>

using namespace Win32;

namespace {

// How long one bulk read may block when the chip sends nothing at all.
constexpr unsigned ReadTimeOutMs = 100;

} // namespace

LibFtdiWire::LibFtdiWire(ftdi_context* Context) : context_(Context)
{
}

LibFtdiWire::~LibFtdiWire()
{
    Close();
}

void LibFtdiWire::Start(TFtdiBackEnd& Device)
{
    // Afterwards the status heading every packet keeps the modem lines fresh.
    unsigned short status = 0;
    // The low byte holds the modem lines; on failure modemStatus_ keeps its old value.
    if (ftdi_poll_modem_status(context_, &status) == 0)
        modemStatus_ = status & 0xFF;
    reader_ = std::thread([this, &Device] { ReadLoop(&Device); });
}

void LibFtdiWire::ReadLoop(TFtdiBackEnd* Device)
{
    // Two status bytes head each packet, so a size of 2 or less could carry no data and 64 is
    // used: eight packets make 512 bytes, at most 496 of them data.
    const int packet = context_->max_packet_size > 2 ? context_->max_packet_size : 64;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(packet) * 8);
    while (!stop_) {
        int length = 0;
        const int rc = libusb_bulk_transfer(context_->usb_dev, static_cast<unsigned char>(context_->out_ep),
            buffer.data(), static_cast<int>(buffer.size()), &length, ReadTimeOutMs);
        // A timed-out transfer may still have delivered bytes, so it goes on to the split below
        // with whatever length says.
        if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT && rc != LIBUSB_ERROR_INTERRUPTED) {
            if (!stop_)
                Device->Lost();
            return;
        }
        const TFtdiPackets packets
            = SplitFtdiPackets(buffer.data(), static_cast<std::size_t>(length), static_cast<std::size_t>(packet));
        if (packets.HasModemStatus)
            modemStatus_ = packets.ModemStatus;
        Device->Received(packets.Data.data(), packets.Data.size());
        Device->LineErrors(packets.LineErrors);
    }
}

bool LibFtdiWire::Send(const std::uint8_t* Data, std::uint32_t Size, std::uint32_t& Sent)
{
    std::lock_guard lock(mutex_);
    const int n = ftdi_write_data(context_, Data, static_cast<int>(Size));
    Sent = n > 0 ? static_cast<std::uint32_t>(n) : 0;
    return n >= 0;
}

bool LibFtdiWire::SetLine(const DCB& State, bool Break)
{
    std::lock_guard lock(mutex_);
    const auto bits = State.ByteSize == 7 ? BITS_7 : BITS_8;
    const auto stop = static_cast<ftdi_stopbits_type>(State.StopBits <= TWOSTOPBITS ? State.StopBits : 0);
    const auto parity = static_cast<ftdi_parity_type>(State.Parity <= SPACEPARITY ? State.Parity : 0);
    int flow = SIO_DISABLE_FLOW_CTRL;
    if (State.fOutxCtsFlow || State.fRtsControl == RTS_CONTROL_HANDSHAKE)
        flow = SIO_RTS_CTS_HS;
    else if (State.fOutxDsrFlow || State.fDtrControl == DTR_CONTROL_HANDSHAKE)
        flow = SIO_DTR_DSR_HS;
    else if (State.fOutX || State.fInX)
        flow = SIO_XON_XOFF_HS;
    // The chain stops at the first failed request; settings sent before it stay in force.
    return ftdi_set_baudrate(context_, static_cast<int>(State.BaudRate)) == 0
        && ftdi_set_line_property2(context_, bits, stop, parity, Break ? BREAK_ON : BREAK_OFF) == 0
        && ftdi_setflowctrl(context_, flow) == 0
        && ftdi_setdtr_rts(context_, State.fDtrControl == DTR_CONTROL_ENABLE ? 1 : 0,
               State.fRtsControl == RTS_CONTROL_ENABLE ? 1 : 0)
        == 0;
}

bool LibFtdiWire::ModemStatus(std::uint32_t& Status)
{
    Status = modemStatus_ & (MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON);
    return true;
}

bool LibFtdiWire::Purge(bool Receive, bool Transmit)
{
    std::lock_guard lock(mutex_);
    return (!Receive || ftdi_tciflush(context_) == 0) && (!Transmit || ftdi_tcoflush(context_) == 0);
}

void LibFtdiWire::Close()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        closed_ = true;
    }
    // The reader uses context_ without the mutex, so it must have ended before the context is
    // freed; a blocked read can delay the join by about ReadTimeOutMs.
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    ftdi_usb_close(context_);
    ftdi_free(context_);
    context_ = nullptr;
}
