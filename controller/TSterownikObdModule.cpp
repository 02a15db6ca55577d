// The OBD access mode, the OBD module's identity texts and support level, the
// ring of OBD-scanner records, the module's identity reply, and the FTDI
// driver's version texts.
#include "controller/TSterownik.h"

#include "link/MorvPacketHeader1_t_.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t ScannerRecordSize = 128;
constexpr std::uint32_t ScannerRecordMark = 0x80808080;
constexpr std::uint32_t RecommendedDriverVersion = 0x00020814;
constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
constexpr std::uint8_t ObdModuleContext = 6;
constexpr std::uint32_t MinObdIdentityPacket = 50;

} // namespace

std::int32_t TSterownik::AvailableObdModes() const
{
    const bool throughController = FDeviceKinds[dkWithObd] && HasObdFeature();
    return (throughController ? 1 : 0) | (FObdModulePresent ? 2 : 0);
}

void TSterownik::UpdateObdMode()
{
    FObd.SetMode(AvailableObdModes());
}

void TSterownik::ObdModuleInfoText()
{
    const std::uint8_t* identity = ObdModuleIdentity.data();
    const char* name = reinterpret_cast<const char*>(identity + 17);
    ObdModuleName = QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, 32)));
    QString version = QStringLiteral("%1.%2").arg(identity[11]).arg(identity[12]);
    if (identity[0] == 1) {
        FObdModuleBootByte = identity[49];
        ObdModuleIdentity[52] = 0;
    } else {
        FObdModuleBootByte = 0;
        version += QStringLiteral(".%1, 20%2-%3-%4")
                       .arg(identity[52])
                       .arg(identity[54], 2, 10, QLatin1Char('0'))
                       .arg(identity[55], 2, 10, QLatin1Char('0'))
                       .arg(identity[56], 2, 10, QLatin1Char('0'));
        version = QStringLiteral("%1 (%2)").arg(identity[52]).arg(version);
    }
    ObdModuleVersion = version;
}

std::int32_t TSterownik::GetObdLevel() const
{
    if (FLink == nullptr || FArchiveMode || !IsLinkValid())
        return 0;
    std::int32_t controller;
    if (!(ActiveBlock[TIdentyfikacjaSterownika::Variant] & 2))
        controller = 1;
    else if (ActiveBlock.IsBootLoader())
        controller = 2;
    else if (FConnectStage < 3)
        controller = 3;
    else
        controller = 4;
    std::int32_t level = (FObd.Mode == 1 && FIdentified ? controller : 0) + (FObd.Mode == 2 ? FObdSessionState : 0);
    if (level > 3 && FObd.IsConnected())
        ++level;
    return level;
}

void TSterownik::AppendObdScannerRecord(const std::uint8_t* Packet, std::uint32_t Length)
{
    std::uint8_t* record = ObdScannerRing.data() + FObdScannerPosition;
    if (Packet != nullptr)
        std::memcpy(record, Packet, std::min(Length, ScannerRecordSize));
    std::memcpy(record, &ScannerRecordMark, sizeof ScannerRecordMark);
    FObdScannerPosition += ScannerRecordSize;
    if (FObdScannerPosition > static_cast<std::int32_t>(ObdScannerRing.size() - ScannerRecordSize))
        FObdScannerPosition = 0;
}

QString TSterownik::DriverVersionText(std::uint32_t Version)
{
    QString text = QStringLiteral("%1").arg(Version, 8, 16, QLatin1Char('0')).toUpper().mid(3);
    text.insert(3, QLatin1Char('.'));
    text.insert(1, QLatin1Char('.'));
    return text;
}

QString TSterownik::RecommendedDriverVersionText()
{
    return DriverVersionText(RecommendedDriverVersion);
}

std::uint32_t TSterownik::ObdModuleImageIdentifier() const
{
    return qFromLittleEndian<std::uint32_t>(ObdModuleIdentity.data() + 10);
}

void TSterownik::ProcessObdModuleIdentity(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < MinObdIdentityPacket)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet);
    const std::uint8_t context = header->Dev.Context();
    // A shorter identity must not carry an earlier module's build and date.
    ObdModuleIdentity.fill(0);
    std::copy_n(Packet + H1, std::min<std::uint32_t>(Length - H1, ObdModuleIdentity.size()), ObdModuleIdentity.begin());
    ObdModuleInfoText();
    const auto identity = static_cast<std::uint16_t>(Packet[4] | Packet[5] << 8);
    if (context == ObdModuleContext && FUpload.AcceptsObdModuleIdentity(identity, ObdModuleIdentity.data())) {
        FObdSessionState = 2;
        if (FUpload.StartObdModuleBlocks())
            return;
    }
    FUpload.Finish();
    RequestObdModuleSettings();
    if (context == ObdModuleContext)
        FObdSessionState = 3;
    NotifyOwner(ceObdModuleIdentified, 0, 0);
}
