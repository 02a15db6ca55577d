/*
 * Sends a layout request to a control's window and reports whether it was taken.
 */
#include "platform/vcl/TLayoutRequest.h"

#include <QCoreApplication>
#include <QWidget>

TLayoutRequest::TLayoutRequest() : QEvent(Kind())
{
}

QEvent::Type TLayoutRequest::Kind()
{
    // Registered once, so all requests share one type.
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
}

bool TLayoutRequest::Send(const QWidget* Control)
{
    TLayoutRequest request;
    // Delivered before the call returns, so FTaken can be read right after.
    QCoreApplication::sendEvent(Control->window(), &request);
    return request.FTaken;
}
