// What the OBD side and the firmware upload read of the controller about the
// OBD access, and the FTDI driver's version texts.
#include "controller/TSterownik.h"

namespace {

constexpr std::uint32_t RecommendedDriverVersion = 0x00020814;

} // namespace

bool TSterownik::ControllerHasObd() const
{
    return FDeviceKinds[dkWithObd] && FCaps.HasObdFeature();
}

std::int32_t TSterownik::ControllerObdLevel() const
{
    if (FLink == nullptr || FArchiveMode || !IsLinkValid())
        return -1;
    if (!FIdentified)
        return 0;
    if (!(ActiveBlock[TIdentyfikacjaSterownika::Variant] & 2))
        return 1;
    if (ActiveBlock.IsBootLoader())
        return 2;
    return FConnectStage < 3 ? 3 : 4;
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
    return FObd.Module().ImageIdentifier();
}

bool TSterownik::SendObdModuleBootOff()
{
    return FObd.Module().SendBootOff();
}
