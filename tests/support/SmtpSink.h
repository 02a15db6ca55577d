#pragma once
// The loopback mail server of tests/support/smtp_sink.py in a process of its
// own: with STARTTLS on a certificate made for 127.0.0.1, without it, or a
// server that never greets. Everything stays on 127.0.0.1.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpSink {
public:
    enum TKind { Tls, Plain, Silent };

    static constexpr const char* User = "report@pelm.test";
    static constexpr const char* Password = "secret_Pass9";

    explicit SmtpSink(TKind Kind);
    ~SmtpSink();

    // False when the server did not come up.
    bool Started() const { return FPort > 0; }
    int Port() const { return FPort; }
    // The certificate the server shows, as the client's CA file.
    QString CaFile() const { return FFolder.filePath(QStringLiteral("cert.pem")); }
    // A file the server kept of a mail, by number from 1 and suffix: "eml"
    // the bytes received; "headers", "body", "attachment", "name" as a mail
    // program decodes them. Empty when there is none.
    QByteArray Mail(int Number, const char* Suffix = "eml") const;
    QStringList Envelope(int Number) const;
    // One line a login attempt: mechanism, user, ok or refused, tls=...
    QStringList Logins() const;
    // The silent server: true once it has taken a client's connection.
    bool WaitForConnection(int Msecs);

private:
    QTemporaryDir FFolder;
    QProcess FServer;
    int FPort = 0;
};
