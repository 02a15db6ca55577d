/*
 * Finds the caption for an unwritten write from its area and, for the correction tables, from its
 * offset too. The text is fetched from the language module on each call and not kept here, so that
 * module must outlive this object.
 */
#include "mainwindow/TArchivePartNames.h"

#include "foundation/TModulJezyka.h"

namespace {

// Component captions of the archive's parts.
constexpr std::uint32_t SettingsCaption = 159, PetrolMapCaption = 160, GasMapCaption = 161, RpmCorrectionCaption = 162,
                        ReducerCorrectionCaption = 163, GasTemperatureCorrectionCaption = 164,
                        PressureCorrectionCaption = 165, VehicleCaption = 31, ObdMapCaption = 914;
constexpr std::uint32_t CorrectionTableSize = 256;

} // namespace

TArchivePartNames::TArchivePartNames(const TModulJezyka& Language) : FLanguage(Language)
{
}

QString TArchivePartNames::Name(const TUnwrittenWrite& Write) const
{
    switch (Write.Area) {
    case TUnwrittenWrite::PetrolMapArea:
        return FLanguage.GetTagCaption(PetrolMapCaption);
    case TUnwrittenWrite::ObdMapsArea:
        return FLanguage.GetTagCaption(ObdMapCaption);
    case TUnwrittenWrite::GasMapArea:
        return FLanguage.GetTagCaption(GasMapCaption);
    // Both banks share one caption, so the name does not tell which bank was meant.
    case TUnwrittenWrite::Bank1CorrectionArea:
    case TUnwrittenWrite::Bank2CorrectionArea:
        return FLanguage.GetTagCaption(RpmCorrectionCaption);
    case TUnwrittenWrite::CorrectionTablesArea: {
        constexpr std::uint32_t tables[]
            = { PressureCorrectionCaption, ReducerCorrectionCaption, GasTemperatureCorrectionCaption };
        // Each table takes 256 offsets: 0 to 255 is pressure, 256 to 511 reducer, 512 to 767 gas
        // temperature. Offset 300 gives index 1, the reducer; anything past the third table is
        // named as pressure.
        const std::uint32_t index = Write.Offset / CorrectionTableSize;
        return FLanguage.GetTagCaption(index < std::size(tables) ? tables[index] : PressureCorrectionCaption);
    }
    case TUnwrittenWrite::VehicleArea:
        return FLanguage.GetTagCaption(VehicleCaption);
    default:
        // The settings and the multipliers go with the settings part.
        return FLanguage.GetTagCaption(SettingsCaption);
    }
}
