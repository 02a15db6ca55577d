/*
 * Serves BlueZ's agent calls as exported slots. An empty body still returns a normal reply, which
 * BlueZ takes as consent; refusing would need an error reply.
 */
#include "mainwindow/TBluezAgent.h"

TBluezAgent::TBluezAgent(const QString& Pin, QObject* Parent) : QObject(Parent), FPin(Pin)
{
}

void TBluezAgent::Release()
{
}

QString TBluezAgent::RequestPinCode(const QDBusObjectPath&)
{
    ++FPinRequests;
    return FPin;
}

quint32 TBluezAgent::RequestPasskey(const QDBusObjectPath&)
{
    ++FPinRequests;
    // The same PIN as a number: "1234" gives 1234, and text that is no number gives 0.
    return FPin.toUInt();
}

void TBluezAgent::DisplayPinCode(const QDBusObjectPath&, const QString&)
{
}

void TBluezAgent::DisplayPasskey(const QDBusObjectPath&, quint32, quint16)
{
}

void TBluezAgent::RequestConfirmation(const QDBusObjectPath&, quint32)
{
}

void TBluezAgent::RequestAuthorization(const QDBusObjectPath&)
{
}

void TBluezAgent::AuthorizeService(const QDBusObjectPath&, const QString&)
{
}

void TBluezAgent::Cancel()
{
}
