// The libftdi1 and libusb calls the FTDI cable driver makes, over the cables
// of the FakeFtdiBus in use. Linked into a test program, these definitions
// take the place of the shared libraries' own.

#include "tests/support/ftdi/FakeFtdiBus.h"

#include <algorithm>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

namespace {

// What an open context's usb_dev points to; it keeps the cable while open.
struct FakeOpenChip {
    // This reference keeps the cable alive even if the bus goes away before the context is closed.
    std::shared_ptr<FakeFtdiCable> Cable;
};

// The fakes hand out the cable's own address as a libusb_device pointer, so the cast only takes it
// back. It holds no reference: the bus or an open chip must keep the cable alive.
FakeFtdiCable* CableOf(libusb_device* Device)
{
    return reinterpret_cast<FakeFtdiCable*>(Device);
}

FakeFtdiCable* ChipOf(libusb_device_handle* Handle)
{
    // Unlike a device pointer, a handle leads to a FakeOpenChip. Null passes through, so calls on
    // a context that isn't open return an error instead of following a null pointer.
    return Handle ? reinterpret_cast<FakeOpenChip*>(Handle)->Cable.get() : nullptr;
}

FakeFtdiCable* ChipOf(ftdi_context* Context)
{
    return Context ? ChipOf(Context->usb_dev) : nullptr;
}

// A libftdi1 result: 0, or a negative code when the chip is gone or refuses.
int Result(bool Done)
{
    return Done ? 0 : -1;
}

void CopyText(const std::string& Text, char* Buffer, int Size)
{
    if (!Buffer || Size <= 0)
        return;
    // One byte is kept for the closing zero, so longer text is cut: "FTDI" in a buffer of 3
    // becomes "FT".
    const std::size_t n = std::min(Text.size(), std::size_t(Size - 1));
    std::memcpy(Buffer, Text.data(), n);
    Buffer[n] = 0;
}

} // namespace

ftdi_context* ftdi_new()
{
    return new ftdi_context{};
}

void ftdi_free(ftdi_context* Context)
{
    // Closing first marks the cable as free to open again and gives up the reference held by the
    // handle.
    if (Context && Context->usb_dev)
        ftdi_usb_close(Context);
    delete Context;
}

ftdi_version_info ftdi_get_library_version()
{
    return ftdi_version_info{ 2, 8, 14, "2.8.14", "fake" };
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** List, int, int)
{
    *List = nullptr;
    FakeFtdiBus* bus = FakeFtdiBus::Current();
    if (!bus)
        return 0;
    // The vendor and product arguments are ignored, so every plugged cable is found. The nodes get
    // bare pointers and this vector's references end with the call; after that the bus's own list
    // keeps the cables alive.
    const auto cables = bus->List();
    // Each new node goes in front of the list, so walking backwards leaves it in the order in
    // which the cables were added.
    for (auto cable = cables.rbegin(); cable != cables.rend(); ++cable)
        *List = new ftdi_device_list{ *List, reinterpret_cast<libusb_device*>(cable->get()) };
    return static_cast<int>(cables.size());
}

void ftdi_list_free(ftdi_device_list** List)
{
    // The exchange moves the head on to the next node before the old one is deleted, and leaves
    // the caller's pointer null at the end.
    while (*List)
        delete std::exchange(*List, (*List)->next);
}

int ftdi_usb_get_strings(ftdi_context*, libusb_device* Device, char* Manufacturer, int ManufacturerSize,
    char* Description, int DescriptionSize, char* Serial, int SerialSize)
{
    // The strings come from the cable's fields without opening it, so a cable already open or
    // pulled still answers.
    const FakeFtdiCable* cable = CableOf(Device);
    CopyText("FTDI", Manufacturer, ManufacturerSize);
    CopyText(cable->Description, Description, DescriptionSize);
    CopyText(cable->Serial, Serial, SerialSize);
    return 0;
}

int ftdi_usb_open_dev(ftdi_context* Context, libusb_device* Device)
{
    FakeFtdiCable* cable = CableOf(Device);
    // A pulled cable and one already open both end here, with the context unchanged.
    if (!cable->OpenChip())
        return -8;
    // The handle takes a reference of its own. shared_from_this needs a cable already owned by a
    // shared_ptr, as AddCable makes it.
    Context->usb_dev = reinterpret_cast<libusb_device_handle*>(new FakeOpenChip{ cable->shared_from_this() });
    // This must equal PacketSize in FakeFtdiCable.cpp, since a reader uses it to find the status
    // bytes at the head of each packet.
    Context->max_packet_size = 64;
    Context->out_ep = 0x81;
    return 0;
}

int ftdi_usb_close(ftdi_context* Context)
{
    // Clearing usb_dev at once makes a second close return -3 instead of deleting the chip twice.
    auto* chip = reinterpret_cast<FakeOpenChip*>(std::exchange(Context->usb_dev, nullptr));
    if (!chip)
        return -3;
    // The chip is closed before the delete, which may drop the last reference to the cable.
    chip->Cable->CloseChip();
    delete chip;
    return 0;
}

int ftdi_set_latency_timer(ftdi_context* Context, unsigned char Latency)
{
    FakeFtdiCable* chip = ChipOf(Context);
    if (chip)
        chip->SetLatency(Latency);
    // The latency is stored even on a pulled cable; only the result tells that the cable is gone.
    return Result(chip && chip->Control());
}

int ftdi_set_bitmode(ftdi_context* Context, unsigned char, unsigned char)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->Control());
}

int ftdi_poll_modem_status(ftdi_context* Context, unsigned short* Status)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->ModemStatus(*Status));
}

int ftdi_write_data(ftdi_context* Context, const unsigned char* Data, int Size)
{
    FakeFtdiCable* chip = ChipOf(Context);
    // A write is taken whole or not at all, so a partial count is never returned.
    return chip && chip->Send(Data, Size) ? Size : LIBUSB_ERROR_NO_DEVICE;
}

int ftdi_set_baudrate(ftdi_context* Context, int Baud)
{
    FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->SetBaudRate(Baud));
}

int ftdi_set_line_property2(ftdi_context* Context, ftdi_bits_type Bits, ftdi_stopbits_type StopBits,
    ftdi_parity_type Parity, ftdi_break_type)
{
    FakeFtdiCable* chip = ChipOf(Context);
    // The break argument is dropped; the other three reach the cable as plain numbers.
    return Result(chip && chip->SetLineProperties(Bits, StopBits, Parity));
}

int ftdi_setflowctrl(ftdi_context* Context, int)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->Control());
}

int ftdi_setdtr_rts(ftdi_context* Context, int, int)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->Control());
}

int ftdi_tciflush(ftdi_context* Context)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->Control());
}

int ftdi_tcoflush(ftdi_context* Context)
{
    const FakeFtdiCable* chip = ChipOf(Context);
    return Result(chip && chip->Control());
}

int libusb_get_device_descriptor(libusb_device* Device, libusb_device_descriptor* Descriptor)
{
    const FakeFtdiCable* cable = CableOf(Device);
    *Descriptor = libusb_device_descriptor{};
    // An Id of 0x04036015 splits into vendor 0x0403 and product 0x6015.
    Descriptor->idVendor = static_cast<std::uint16_t>(cable->Id >> 16);
    Descriptor->idProduct = static_cast<std::uint16_t>(cable->Id & 0xFFFF);
    return 0;
}

uint8_t libusb_get_bus_number(libusb_device* Device)
{
    return CableOf(Device)->Bus;
}

int libusb_get_port_numbers(libusb_device* Device, uint8_t* Ports, int Size)
{
    const std::vector<std::uint8_t>& ports = CableOf(Device)->Ports;
    // Nothing is copied when the path doesn't fit: five ports with a Size of 4 give the overflow
    // code.
    if (int(ports.size()) > Size)
        return LIBUSB_ERROR_OVERFLOW;
    std::copy(ports.begin(), ports.end(), Ports);
    return int(ports.size());
}

int libusb_bulk_transfer(libusb_device_handle* Handle, unsigned char, unsigned char* Data, int Length, int* Transferred,
    unsigned int)
{
    // The endpoint and timeout are ignored: the wait lasts one latency period at most, then a
    // status-only packet counts as success. Without a chip, Transferred is left untouched.
    FakeFtdiCable* chip = ChipOf(Handle);
    return chip && chip->Transfer(Data, Length, *Transferred) ? 0 : LIBUSB_ERROR_NO_DEVICE;
}
