// The OBD module's identity reply and texts, its session commands, its
// settings block and the scanner ring.
#include "controller/TObdModule.h"

#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareCapabilities.h"
#include "controller/TFirmwareUpload.h"
#include "controller/TObdSideHost.h"
#include "link/MorvPacketHeader1_t_.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
constexpr std::uint32_t ScannerRecordMark = 0x80808080;
// Counted over the whole packet, header included.
constexpr std::uint32_t MinIdentityPacket = 50;
constexpr unsigned IdentityHardwareNumber = 52;
constexpr unsigned IdentityStamp = 54;
constexpr std::uint32_t BootTimeOut = 500;
enum : std::uint8_t {
    msgBootOn = 240,
    msgSession = 241,
    msgBootOff = 243,
    msgReadSettings = 139,
};

} // namespace

TObdModule::TObdModule(TDeviceChannel& Channel, TObdSideHost& Host, TFirmwareUpload& Upload)
    : ScannerRing(ScannerRecords * ScannerRecordSize, 0)
    , FChannel(Channel)
    , FHost(Host)
    , FUpload(Upload)
{
}

// Identity, the texts, the boot byte and the ring's old records stay; only the write position goes
// back.
void TObdModule::Reset()
{
    FSessionState = 0;
    FScannerPosition = 0;
}

void TObdModule::UpdateTexts()
{
    const char* name = reinterpret_cast<const char*>(Identity.data() + 17);
    // The name may fill all 32 bytes (17 to 48) with no terminator, so the length is bounded; byte
    // 49 already belongs to the boot byte.
    Name = QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, 32)));
    QString version = QStringLiteral("%1.%2").arg(Identity[11]).arg(Identity[12]);
    // A 1 here means the boot loader answered. FBootByte changes only in this method, so after
    // NoteFirmwareRunning it keeps its old value until the next call.
    if (Identity[0] == 1) {
        FBootByte = Identity[49];
        Identity[52] = 0;
    } else {
        FBootByte = 0;
        // Bytes 11 and 12 of 2 and 5, byte 52 of 3 and a stamp of 21, 4, 9 end as "3 (2.5.3,
        // 2021-04-09)".
        version += QStringLiteral(".%1, 20%2-%3-%4")
                       .arg(Identity[52])
                       .arg(Identity[54], 2, 10, QLatin1Char('0'))
                       .arg(Identity[55], 2, 10, QLatin1Char('0'))
                       .arg(Identity[56], 2, 10, QLatin1Char('0'));
        version = QStringLiteral("%1 (%2)").arg(Identity[52]).arg(version);
    }
    Version = version;
}

std::uint32_t TObdModule::ImageIdentifier() const
{
    return qFromLittleEndian<std::uint32_t>(Identity.data() + 10);
}

bool TObdModule::FirmwareAtLeast(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const
{
    return TFirmwareCapabilities::VersionAtLeast(Identity[IdentityHardwareNumber], Identity.data() + IdentityStamp,
        Hardware, Year, Month, Day);
}

void TObdModule::ProcessIdentity(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < MinIdentityPacket)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet);
    const std::uint8_t context = header->Dev.Context();
    // A shorter identity must not carry an earlier module's build and date.
    Identity.fill(0);
    std::copy_n(Packet + H1, std::min<std::uint32_t>(Length - H1, Identity.size()), Identity.begin());
    UpdateTexts();
    const auto identity = static_cast<std::uint16_t>(Packet[4] | Packet[5] << 8);
    // An upload waiting for this module takes the identity first. Once its blocks start, the
    // settings are not read and the owner is not told; if they do not start, the normal path below
    // raises the state from 2 to 3.
    if (context == Context && FUpload.AcceptsObdModuleIdentity(identity, Identity.data())) {
        FSessionState = 2;
        if (FUpload.StartObdModuleBlocks())
            return;
    }
    FUpload.Finish();
    RequestSettings();
    if (context == Context)
        FSessionState = 3;
    FChannel.NotifyOwner(ceObdModuleIdentified, 0, 0);
}

bool TObdModule::SendSessionCommand(std::uint8_t Message, std::uint32_t TimeOut)
{
    return FHost.SendCommand(Context, Message, static_cast<std::uint8_t>(FSessionNumber), TimeOut, 0);
}

bool TObdModule::NewSession()
{
    // Gives 1 to 250, which fits the byte sent and never equals the initial 0.
    FSessionNumber = static_cast<std::int32_t>(QRandomGenerator::global()->bounded(250)) + 1;
    const bool queued = SendSessionCommand(msgSession, TDeviceChannel::DefaultTimeOut);
    if (queued)
        FSessionState = 1;
    return queued;
}

bool TObdModule::SendBootOn()
{
    // The boot command must go out first, under the current session number, because NewSession
    // replaces it. The state is cleared in between, so if the new request cannot be queued,
    // RenewSessionIfNeeded tries again later. The result tells only whether the boot command was
    // queued.
    if (!SendSessionCommand(msgBootOn, BootTimeOut))
        return false;
    FSessionState = 0;
    NewSession();
    return true;
}

bool TObdModule::SendBootOff()
{
    if (!SendSessionCommand(msgBootOff, BootTimeOut))
        return false;
    NewSession();
    return true;
}

bool TObdModule::RenewSessionIfNeeded(bool Force)
{
    // State 1 counts as a session under way, so repeated calls do not ask again while an answer is
    // awaited.
    return (Force || FSessionState <= 0) && NewSession();
}

bool TObdModule::SendCommand(std::uint8_t Message)
{
    return FHost.QueueRequest(Context, Message, nullptr, 0, TDeviceChannel::DefaultTimeOut,
        TDeviceChannel::DefaultRetries, 0);
}

std::int32_t TObdModule::DropSession()
{
    return std::exchange(FSessionState, 0);
}

bool TObdModule::RequestSettings()
{
    // FBootByte starts at 255, so nothing is asked before the first identity or while a boot
    // loader reports a nonzero byte.
    return FBootByte == 0 && SendCommand(msgReadSettings);
}

void TObdModule::TakeSettings(const std::uint8_t* Data, std::uint32_t Length)
{
    // A longer block is cut to 256 bytes; a shorter one leaves the tail as it was.
    std::memcpy(Settings.data(), Data, std::min<std::size_t>(Length, Settings.size()));
}

bool TObdModule::WriteSettings(std::uint32_t Offset, std::uint32_t Count)
{
    if (FBootByte != 0 || Offset >= Settings.size())
        return false;
    return FHost.WriteData(Context, SettingsWriteMessage, Settings.data() + Offset, Settings.size(), 0, Count, Offset);
}

bool TObdModule::IsSettingsWriteWaiting(std::uint32_t Offset) const
{
    return FChannel.IsWriteWaiting(Context, SettingsWriteMessage, Offset);
}

void TObdModule::AppendScannerRecord(const std::uint8_t* Packet, std::uint32_t Length)
{
    std::uint8_t* record = ScannerRing.data() + FScannerPosition;
    if (Packet != nullptr)
        std::memcpy(record, Packet, std::min(Length, ScannerRecordSize));
    // Written after the copy, so the mark replaces the packet's first four bytes. A short or null
    // packet leaves the rest of the older record in place.
    std::memcpy(record, &ScannerRecordMark, sizeof ScannerRecordMark);
    FScannerPosition += ScannerRecordSize;
    // The last record starts at 1799 × 128 = 230272; after it the position would be 230400, past
    // the last start, and wraps to 0.
    if (FScannerPosition > ScannerRing.size() - ScannerRecordSize)
        FScannerPosition = 0;
}
