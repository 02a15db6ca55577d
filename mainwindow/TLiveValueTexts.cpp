/*
 * Turns live values into names, numbers and formatted texts. An id from 256 up stands for the OBD
 * PID 256 below it. DisplayValue and Format both go through Scale, so the number and the text
 * agree on offset, factor and unit. While FValuesKnown is false, DisplayValue gives 0 and Format a
 * dash.
 */
#include "mainwindow/TLiveValueTexts.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

constexpr int FirstPid = 256;
constexpr int Fahrenheit = 26;
constexpr int Psi = 27;
// The OBD module alone answered, without a controller.
constexpr int ObdModuleAlone = 2;

// Limits a name variant to those the kind of value has: variant 3 becomes 0 for a PID, 1 for an
// injection time and 2 for other values. Negative variants are raised to 0 by the caller.
int CappedVariant(int Id, int Variant)
{
    if (Id >= FirstPid)
        return 0;
    if (TLiveValueTexts::IsInjectionTime(Id))
        return std::min(Variant, 1);
    return std::min(Variant, 2);
}

} // namespace

// AfrSelection starts as a function returning 0, so it can be called, and no input shows as AFR,
// until another is assigned.
TLiveValueTexts::TLiveValueTexts(const TSterownik& Model, const TModulJezyka& Language)
    : AfrSelection([] { return 0; })
    , FModel(Model)
    , FLanguage(Language)
{
}

bool TLiveValueTexts::ShownAsAfr(int Id) const
{
    const int selection = AfrSelection();
    // Selection 1 stands for id 7 and selection 2 for id 8.
    return (selection == 1 || selection == 2) && Id == selection + 6;
}

QString TLiveValueTexts::Name(int Id, int Variant) const
{
    const int variant = CappedVariant(Id, std::max(Variant, 0));
    const auto& settings = FModel.Settings;
    // A lambda input may carry an air-mass meter instead; it can still be
    // the input the AFR meter is chosen for.
    const bool airMass = (Id == 7 || Id == 8) && settings[0] == 2 && settings[20] < 4 && Id == 7 + (settings[20] & 1);
    // The lowest bit of settings[20] picks the input: 0 or 2 gives id 7 and "MAF 1", 1 or 3 gives
    // id 8 and "MAF 2". Other names are looked up by three digits of id and two of variant, so id
    // 4 in variant 1 is "00401".
    QString name = airMass
        ? QStringLiteral("MAF %1").arg(Id - 6)
        : FLanguage.GetTextOrMark(QStringLiteral("8"), QString::asprintf("%03u%02u", unsigned(Id), variant));
    if (Id == 4 && FAbsolutePressure)
        name += QStringLiteral(" ABS");
    if (ShownAsAfr(Id))
        name += QStringLiteral(" AFR");
    return name;
}

QString TLiveValueTexts::UnitText(int Id) const
{
    const TParametrBiezacy* value = FModel.GetLiveValue(Id);
    return value && !ShownAsAfr(Id) ? value->Unit : QString();
}

double TLiveValueTexts::Scale(const TParametrBiezacy& Value, int Id) const
{
    double raw = Value.Raw;
    // The manifold's raw value is added before offset and scale, so the offset counts once: raw
    // 300 and 100 with offset 0 and scale 0.01 give 4.
    if (FAbsolutePressure && Id == 4)
        if (const TParametrBiezacy* manifold = FModel.GetLiveValue(3))
            raw += manifold->Raw;
    return InDisplayUnit((raw + Value.Offset) * Value.Scale, Value.UnitIndex);
}

// Expects Celsius or bar for the two converted units; a value with another index passes unchanged.
double TLiveValueTexts::InDisplayUnit(double Value, int UnitIndex)
{
    if (UnitIndex == Fahrenheit)
        return TSterownik::CelsiusToFahrenheit(Value);
    if (UnitIndex == Psi)
        return TSterownik::BarToPsi(Value);
    return Value;
}

double TLiveValueTexts::DisplayValue(int Id) const
{
    const TParametrBiezacy* value = FValuesKnown ? FModel.GetLiveValue(Id) : nullptr;
    return value ? Scale(*value, Id) : 0.0;
}

QString TLiveValueTexts::Format(int Id, bool WithUnit) const
{
    if (!FValuesKnown)
        return QStringLiteral("-");
    const bool unit = WithUnit && !ShownAsAfr(Id);
    if (const TParametrBiezacy* value = FModel.GetLiveValue(Id)) {
        QString text = SysUtils::FormatFloat(value->Format, Scale(*value, Id));
        if (unit && !value->Unit.isEmpty())
            text += QLatin1Char(' ') + value->Unit;
        return text;
    }
    // A PID's own text is used only when the model has no live value for the id and OBD is
    // connected.
    if (Id >= FirstPid && FModel.Obd().IsConnected())
        if (const TPidObd* pid = FModel.Obd().Pid(Id - FirstPid))
            return pid->PidValueText(unit);
    return QStringLiteral("-");
}

QString TLiveValueTexts::MakeValueFormat(const QString& Format, const QString& Unit)
{
    // The quotes make FormatFloat copy the unit as plain text instead of reading its letters as
    // format signs: "0.0" with "bar" becomes 0.0' bar'.
    return Unit.isEmpty() ? Format : Format + QStringLiteral("' %1'").arg(Unit);
}

QString TLiveValueTexts::MakeFormat(int Id) const
{
    if (Id >= FirstPid) {
        const TPidObd* pid = FModel.Obd().Pid(Id - FirstPid);
        return pid ? MakeValueFormat(pid->Format, pid->Unit) : QString();
    }
    const TParametrBiezacy* value = FModel.GetLiveValue(Id);
    return value ? MakeValueFormat(value->Format, value->Unit) : QString();
}

bool TLiveValueTexts::IsAvailable(int Id) const
{
    if (Id == -2 || Id == -1)
        return true;
    if (Id >= FirstPid) {
        const TPidObd* pid = FModel.Obd().Pid(Id - FirstPid);
        // A fixed PID is available by itself; another must be both supported and listed.
        return pid && (pid->Fixed || (pid->Supported && pid->Listed));
    }
    const TParametrBiezacy* value = FModel.GetLiveValue(Id);
    // With the OBD module alone, a visible controller value still counts once the model is
    // identified.
    return value && value->Visible && (FModel.Identified() || FModel.Obd().Mode != ObdModuleAlone);
}
