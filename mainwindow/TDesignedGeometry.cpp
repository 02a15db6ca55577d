#include "mainwindow/TDesignedGeometry.h"

#include "platform/vcl/TControl.h"

#include <QVariant>

namespace TDesignedGeometry {

QRect Of(TControl* Control)
{
    constexpr const char* Designed = "designedGeometry";
    const QVariant kept = Control->property(Designed);
    if (kept.isValid())
        return kept.toRect();
    Control->setProperty(Designed, Control->geometry());
    return Control->geometry();
}

} // namespace TDesignedGeometry
