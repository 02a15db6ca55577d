/*
 * Halves the horizontal tab padding while narrowed, rounding down (25 gives 12).
 */
#include "platform/vcl/TTabPaddingStyle.h"

int TTabPaddingStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const
{
    const int metric = QProxyStyle::pixelMetric(Metric, Option, Widget);
    return FNarrowed && Metric == PM_TabBarTabHSpace ? metric / 2 : metric;
}
