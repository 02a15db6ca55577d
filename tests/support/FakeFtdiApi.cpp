/*
 * Stands in for the FTDI driver with cables held in memory. A test adds cables to the api, the
 * program lists and opens them, and each opened wire shares its cable with the test. What the
 * program sends collects in the cable, while bytes, line errors and the loss of the cable go
 * straight to the back end registered there. The cable's mutex guards that shared state and is
 * held during those calls, so a back end must not call into the same cable from within them.
 */
#include "tests/support/FakeFtdiApi.h"

#include "platform/d2xx/TFtdiBackEnd.h"

#include <cstring>

namespace {

// The far end is always ready: clear to send and data set ready.
constexpr std::uint32_t ModemLines = Win32::MS_CTS_ON | Win32::MS_DSR_ON;

} // namespace

// Has no state of its own beyond the shared pointer, which keeps the cable alive while the wire
// exists even if the test lets go of it.
class FakeFtdiWire : public TFtdiWire {
public:
    explicit FakeFtdiWire(std::shared_ptr<FakeFtdiCable> Cable) : cable_(std::move(Cable)) {}
    ~FakeFtdiWire() override { Close(); }

    void Start(TFtdiBackEnd& Device) override
    {
        // The back end becomes known to the cable here and not when the wire is made, so Opens
        // counts starts.
        std::lock_guard lock(cable_->mutex_);
        cable_->device_ = &Device;
        ++cable_->opens_;
    }
    bool Send(const std::uint8_t* Data, std::uint32_t Size, std::uint32_t& Sent) override
    {
        std::lock_guard lock(cable_->mutex_);
        // Cleared before the plug is checked, so a failed send reports no bytes. A send that
        // succeeds takes the whole buffer at once.
        Sent = 0;
        if (!cable_->plugged_)
            return false;
        cable_->sent_.append(reinterpret_cast<const char*>(Data), Size);
        Sent = Size;
        return true;
    }
    bool SetLine(const Win32::DCB& State, bool) override
    {
        std::lock_guard lock(cable_->mutex_);
        if (!cable_->plugged_ || cable_->refuseLine_)
            return false;
        // Stored only after both checks, so Line returns the last settings that were accepted.
        cable_->line_ = State;
        return true;
    }
    bool ModemStatus(std::uint32_t& Status) override
    {
        std::lock_guard lock(cable_->mutex_);
        Status = ModemLines;
        return cable_->plugged_;
    }
    bool Purge(bool, bool) override
    {
        // Nothing is discarded: what was sent stays readable for the test.
        std::lock_guard lock(cable_->mutex_);
        return cable_->plugged_;
    }
    void Close() override
    {
        // Waits for a callback running on another thread; once the pointer is cleared no further
        // one starts. Closing twice does no harm, which the destructor relies on.
        std::lock_guard lock(cable_->mutex_);
        cable_->device_ = nullptr;
    }

private:
    std::shared_ptr<FakeFtdiCable> cable_;
};

void FakeFtdiCable::Plug()
{
    std::lock_guard lock(mutex_);
    plugged_ = true;
}

void FakeFtdiCable::Pull()
{
    std::unique_lock lock(mutex_);
    // Marked as pulled before the back end is told. The pointer stays, so Open remains true until
    // the wire is closed.
    plugged_ = false;
    if (device_)
        device_->Lost();
}

bool FakeFtdiCable::Plugged() const
{
    std::lock_guard lock(mutex_);
    return plugged_;
}

void FakeFtdiCable::Receive(const QByteArray& Bytes)
{
    std::lock_guard lock(mutex_);
    // Bytes that arrive while no wire is started or the cable is pulled are dropped, not kept for
    // later.
    if (device_ && plugged_)
        device_->Received(reinterpret_cast<const std::uint8_t*>(Bytes.constData()), std::size_t(Bytes.size()));
}

void FakeFtdiCable::LineErrors(std::uint32_t Errors)
{
    std::lock_guard lock(mutex_);
    if (device_ && plugged_)
        device_->LineErrors(Errors);
}

void FakeFtdiCable::SetRefuseLine(bool Refuse)
{
    std::lock_guard lock(mutex_);
    refuseLine_ = Refuse;
}

QByteArray FakeFtdiCable::Sent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

Win32::DCB FakeFtdiCable::Line() const
{
    std::lock_guard lock(mutex_);
    return line_;
}

bool FakeFtdiCable::Open() const
{
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

int FakeFtdiCable::Opens() const
{
    std::lock_guard lock(mutex_);
    return opens_;
}

std::shared_ptr<FakeFtdiCable> FakeFtdiApi::AddCable(const char* Serial, std::uint32_t Id, std::uint32_t LocId,
    const char* Description)
{
    auto cable = std::make_shared<FakeFtdiCable>();
    cable->Node.ID = Id;
    cable->Node.LocId = LocId;
    cable->Node.Type = D2xx::FT_DEVICE_X_SERIES;
    // Node starts zeroed and one byte fewer than the field is copied, so a text that is too long
    // is cut and still ends with a zero.
    std::strncpy(cable->Node.SerialNumber, Serial, sizeof cable->Node.SerialNumber - 1);
    std::strncpy(cable->Node.Description, Description, sizeof cable->Node.Description - 1);
    std::lock_guard lock(mutex_);
    cables_.push_back(cable);
    return cable;
}

// The location alone identifies a cable, and the first plugged one wins, so cables used together
// need different locations. The api's mutex is taken first and the cable's inside it, through
// Plugged.
std::shared_ptr<FakeFtdiCable> FakeFtdiApi::Find(const TNode& Node) const
{
    std::lock_guard lock(mutex_);
    for (const auto& cable : cables_)
        if (cable->Node.LocId == Node.LocId && cable->Plugged())
            return cable;
    return nullptr;
}

int FakeFtdiApi::Listings() const
{
    std::lock_guard lock(mutex_);
    return listings_;
}

bool FakeFtdiApi::ListDevices(std::vector<TNode>& List)
{
    std::lock_guard lock(mutex_);
    // Each call counts, even one that finds nothing: an empty list is still a success.
    ++listings_;
    List.clear();
    for (const auto& cable : cables_)
        if (cable->Plugged())
            List.push_back(cable->Node);
    return true;
}

std::unique_ptr<TFtdiWire> FakeFtdiApi::OpenWire(const TNode& Node)
{
    // Find takes the mutex itself, and as it is not recursive the callers must not hold it. A
    // cable that is unknown or pulled gives no wire.
    auto cable = Find(Node);
    return cable ? std::make_unique<FakeFtdiWire>(std::move(cable)) : nullptr;
}

std::int32_t FakeFtdiApi::ComPortNumber(const TNode& Node)
{
    const auto cable = Find(Node);
    return cable ? cable->ComPort : -1;
}

QString FakeFtdiApi::TtyPath(const TNode& Node)
{
    const auto cable = Find(Node);
    return cable ? cable->TtyPath : QString();
}
