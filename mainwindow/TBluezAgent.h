#pragma once
#include <QDBusObjectPath>
#include <QObject>

// Our pairing agent for BlueZ: it answers every PIN request with the PIN the
// Bluetooth serial modules expect and accepts what they ask to confirm.
class TBluezAgent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Agent1")
public:
    static constexpr const char* Path = "/org/pelm/vusk/agent";

    TBluezAgent(const QString& Pin, QObject* Parent);

    int PinRequests() const { return FPinRequests; }

public Q_SLOTS:
    void Release();
    QString RequestPinCode(const QDBusObjectPath& Device);
    quint32 RequestPasskey(const QDBusObjectPath& Device);
    void DisplayPinCode(const QDBusObjectPath& Device, const QString& Pin);
    void DisplayPasskey(const QDBusObjectPath& Device, quint32 Passkey, quint16 Entered);
    void RequestConfirmation(const QDBusObjectPath& Device, quint32 Passkey);
    void RequestAuthorization(const QDBusObjectPath& Device);
    void AuthorizeService(const QDBusObjectPath& Device, const QString& Uuid);
    void Cancel();

private:
    QString FPin;
    int FPinRequests = 0;
};
