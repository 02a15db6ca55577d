#pragma once

class QPainter;
class TControlCanvas;

// Lends a control's canvas the painter of one paint step: locks the canvas,
// attaches the painter and takes the control's text flags; detaches and
// unlocks when the step ends, also when it fails.
class TCanvasPaintScope {
public:
    TCanvasPaintScope(TControlCanvas& Canvas, QPainter* DC);
    ~TCanvasPaintScope();
    TCanvasPaintScope(const TCanvasPaintScope&) = delete;
    TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

private:
    TControlCanvas& canvas_;
};
