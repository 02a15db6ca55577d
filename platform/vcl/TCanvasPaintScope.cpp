/*
 * Attaches the painter only under the canvas lock and detaches it before unlocking, so another
 * locker never meets it.
 */
#include "platform/vcl/TCanvasPaintScope.h"

#include "platform/vcl/TControlCanvas.h"

TCanvasPaintScope::TCanvasPaintScope(TControlCanvas& Canvas, QPainter* DC) : canvas_(Canvas)
{
    canvas_.Lock();
    canvas_.SetHandle(DC);
    canvas_.UpdateTextFlags();
}

TCanvasPaintScope::~TCanvasPaintScope()
{
    canvas_.SetHandle(nullptr);
    canvas_.Unlock();
}
