#pragma once
#include <QRegion>

class QWidget;

namespace Vcl::Morvctrls {

// Invalidation that knows about transparency: a changed control repaints
// where no opaque control above covers it, and every transparent control
// that shows it repaints with it. Regions are in client coordinates and end
// in QWidget::update.
class TControlInvalidation {
public:
    static void InvalidateControl(QWidget* C, const QRegion* Rgn, bool WholeWindow);
    // True when some of Rgn is still visible after the siblings above C and
    // above C's ancestors took their parts (and repainted them when they show
    // what lies beneath). Rgn comes back without the parts they cover.
    static bool InvalidateControlsAbove(QWidget* C, QRegion& Rgn);
    // Takes from Rgn what C's children above Below cover (all of them when
    // Below is null, and then invalidates C itself for the rest); returns
    // whether anything of Rgn is left.
    static bool InvalidateControlRgn(QWidget* C, QRegion& Rgn, const QWidget* Below);
};

} // namespace Vcl::Morvctrls
