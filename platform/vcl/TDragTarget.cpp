/*
 * Hangs a drag part on a widget as its direct child, where Of finds it; a null widget has none.
 */
#include "platform/vcl/TDragTarget.h"

#include <QWidget>

TDragTarget::TDragTarget(QWidget* Control) : QObject(Control)
{
}

TDragTarget* TDragTarget::Of(const QWidget* Control)
{
    return Control ? Control->findChild<TDragTarget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
