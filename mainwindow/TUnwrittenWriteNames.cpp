/*
 * Turns a write's area, offset and count into captions the user can recognize. Names hands a write
 * outside the settings area to AreaName, which finds at most one name, and walks a settings write
 * address by address through SettingNames, which tries fixed address ranges before it asks the
 * setting editors. The captions are looked up in the main window's language module on each call.
 */
#include "mainwindow/TUnwrittenWriteNames.h"

#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TSettingEditors.h"

namespace {

// Settings written by windows of their own, not by a setting editor.
constexpr std::uint32_t GasLevelFirst = 16, GasLevelLast = 19, IdleRpm = 55, CurveFirst = 64, CurveLast = 95;
// Component captions: the gas-level window, its level rows, the idle
// calibration, the archive's parts.
constexpr std::uint32_t GasLevelCaption = 506, GasLevelRowCaption = 509, IdleCalibrationCaption = 82,
                        SettingsCaption = 159, PetrolMapCaption = 160, GasMapCaption = 161, RpmCorrectionCaption = 162,
                        ReducerCorrectionCaption = 163, GasTemperatureCorrectionCaption = 164,
                        PressureCorrectionCaption = 165, VehicleCaption = 31, ObdMapCaption = 914;
// The chart's name of the multiplier curve.
const QString ChartNames = QStringLiteral("19"), MultiplierName = QStringLiteral("6");
constexpr std::uint32_t CorrectionTableSize = 256;

} // namespace

TUnwrittenWriteNames::TUnwrittenWriteNames(const TFrmGui& Gui, const TSettingEditors& Editors)
    : FGui(Gui)
    , FEditors(Editors)
{
}

const TModulJezyka& TUnwrittenWriteNames::Language() const
{
    return *FGui.LanguageModule();
}

QStringList TUnwrittenWriteNames::Names(const TUnwrittenWrite& Write) const
{
    if (Write.Area != TUnwrittenWrite::SettingsArea) {
        // An area without a name gives an empty list, not a list holding an empty text, so callers
        // can test the list alone.
        const QString name = AreaName(Write);
        return name.isEmpty() ? QStringList() : QStringList{ name };
    }
    QStringList names;
    // The end is exclusive, and a count of 0 gives no names. A write of 32 from 64 meets the
    // curve's name 32 times and lists it once.
    for (std::uint32_t address = Write.Offset; address < Write.Offset + Write.Count; ++address) {
        const QStringList setting = SettingNames(address);
        // In an archive the first address with a name settles the answer; those without one are
        // passed over, and if none has a name the list stays empty.
        if (Write.Archive && !setting.isEmpty())
            return { Language().GetTagCaption(SettingsCaption) };
        for (const QString& name : setting)
            if (!names.contains(name))
                names.append(name);
    }
    return names;
}

QStringList TUnwrittenWriteNames::SettingNames(std::uint32_t Address) const
{
    // The row caption moves with the address: 18 gives 509 + 18 - 16 = 511.
    if (Address >= GasLevelFirst && Address <= GasLevelLast)
        return { QStringLiteral("%1 %2").arg(Language().GetTagCaption(GasLevelCaption),
            Language().GetTagCaption(GasLevelRowCaption + Address - GasLevelFirst)) };
    if (Address == IdleRpm)
        return { Language().GetTagCaption(IdleCalibrationCaption) };
    if (Address >= CurveFirst && Address <= CurveLast)
        return { Language().GetText(ChartNames, MultiplierName) };
    return FEditors.Names(static_cast<int>(Address));
}

QString TUnwrittenWriteNames::AreaName(const TUnwrittenWrite& Write) const
{
    switch (Write.Area) {
    case TUnwrittenWrite::PetrolMapArea:
        return Language().GetTagCaption(PetrolMapCaption);
    case TUnwrittenWrite::GasMapArea:
        return Language().GetTagCaption(GasMapCaption);
    case TUnwrittenWrite::Bank1CorrectionArea:
    case TUnwrittenWrite::Bank2CorrectionArea:
        return Language().GetTagCaption(RpmCorrectionCaption);
    case TUnwrittenWrite::CorrectionTablesArea: {
        // The order is that of the tables in the area, as the index is the offset divided by 256:
        // offset 300 gives 1, the reducer correction. From 768 on the index is 3 or more and the
        // name stays empty.
        constexpr std::uint32_t tables[]
            = { PressureCorrectionCaption, ReducerCorrectionCaption, GasTemperatureCorrectionCaption };
        const std::uint32_t index = Write.Offset / CorrectionTableSize;
        return index < std::size(tables) ? Language().GetTagCaption(tables[index]) : QString();
    }
    case TUnwrittenWrite::MultiplierArea:
        return Language().GetText(ChartNames, MultiplierName);
    case TUnwrittenWrite::ObdMapsArea:
        return Language().GetTagCaption(ObdMapCaption);
    case TUnwrittenWrite::VehicleArea:
        return Language().GetTagCaption(VehicleCaption);
    default:
        return {};
    }
}
