// Whether the switch display shows and whether the controller can test the
// switch itself: a classic switch (type 0-2) when its display is powered, or
// an active digital panel.
#include "controller/TSterownik.h"

namespace {
constexpr int SwitchTypeAddress = 112;
constexpr unsigned LimitsEntry = 4, LimitDefault = 0, LimitFlags = 1;
constexpr std::uint8_t ModelWithPoweredDisplay = 42;
constexpr int ManifoldPressure = 3;
constexpr std::uint16_t StatusPoweredBits = 0x1810;
constexpr int IgnitionWaitGroup = 10;

bool DisplayPowered(const TSterownik& Model)
{
    return Model.ActiveBlock[TIdentyfikacjaSterownika::TypeLetter] == ModelWithPoweredDisplay || Model.IgnitionOn
        || Model.LiveValues[ManifoldPressure].Raw != 0;
}
} // namespace

bool TSterownik::IsClassicSwitchType() const
{
    const std::uint8_t* entry = Limits.data() + SwitchTypeAddress * LimitsEntry;
    const int type = entry[LimitFlags] & 3 ? Settings[SwitchTypeAddress] : entry[LimitDefault];
    return type <= 2;
}

bool TSterownik::IsSwitchDisplayAvailable() const
{
    return (IsClassicSwitchType() && DisplayPowered(*this)) || IsDigitalPanelActive();
}

bool TSterownik::CanRunSwitchTest() const
{
    const int hardware = ActiveBlock[TIdentyfikacjaSterownika::Version];
    const bool powered = hardware > 6 || hardware == 5
        ? FuelState != 0 && EventGroup != IgnitionWaitGroup && (FlagWord & StatusPoweredBits) == StatusPoweredBits
        : DisplayPowered(*this);
    return (IsClassicSwitchType() && powered) || IsDigitalPanelActive();
}
