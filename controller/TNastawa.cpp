/*
 * Sets up one setting in place from its descriptor values; Unit keeps whatever text it had, even
 * when UnitIndex changes.
 */
#include "controller/TNastawa.h"

void TNastawa::Fill(std::int32_t AUnitIndex, double AScale, double AOffset, const QString& AFormat, std::uint8_t AFlags,
    std::int32_t AMinimum, std::int32_t AMaximum, std::int32_t ADefault)
{
    UnitIndex = AUnitIndex;
    Scale = AScale;
    Offset = AOffset;
    Format = AFormat;
    Flags = AFlags;
    Minimum = AMinimum;
    Maximum = AMaximum;
    Default = ADefault;
    Enabled = true;
    Visible = true;
}
