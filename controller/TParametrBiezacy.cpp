/*
 * Turns a live value's raw reading into a scaled number and a display text built from that number,
 * so both follow one offset and scale.
 */
#include "controller/TParametrBiezacy.h"

#include "platform/rtl/SysUtils.h"

double TParametrBiezacy::ScaledValue() const
{
    // The offset is in raw counts: raw 148, offset -128, scale 1 gives 20.
    return (static_cast<double>(Raw) + Offset) * Scale;
}

QString TParametrBiezacy::ValueText(bool WithUnit) const
{
    QString text = SysUtils::FormatFloat(Format, ScaledValue());
    if (WithUnit && !Unit.isEmpty())
        text += QLatin1Char(' ') + Unit;
    return text;
}

void TParametrBiezacy::Fill(bool AVisible, std::int32_t ASection, std::int32_t APosition, std::int32_t AUnitIndex,
    const QString& AFormat, double AScale, std::int32_t AOffset, std::int32_t AFullScale)
{
    Visible = AVisible;
    Section = ASection;
    Position = APosition;
    UnitIndex = AUnitIndex;
    Format = AFormat;
    Scale = AScale;
    Offset = AOffset;
    FullScale = AFullScale;
    Raw = 0;
}
