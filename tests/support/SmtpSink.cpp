/*
 * Runs a Python mail server as a child process and reads back what it leaves in a temporary
 * folder. The constructor blocks until the server prints its port as the first line of its output;
 * a failure before that leaves the port at 0, which Started reports. Mail, Envelope and Logins
 * read files from the folder, while WaitForConnection reads further output lines. Closing the
 * server's input tells it to end.
 */
#include "tests/support/SmtpSink.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    // A missing file and an empty one look the same to the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SmtpSink::SmtpSink(TKind Kind)
{
    const QString out = FFolder.filePath(QStringLiteral("out"));
    QStringList arguments{ QStringLiteral(PELM_SOURCE_DIR "/tests/support/smtp_sink.py"), QStringLiteral("--out"), out,
        QStringLiteral("--user"), QString::fromLatin1(User), QStringLiteral("--password"),
        QString::fromLatin1(Password) };
    if (Kind == Silent) {
        arguments << QStringLiteral("--silent");
    } else if (Kind == Tls) {
        const QString key = FFolder.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        // The certificate is self-signed, so the client can use it as its own CA file. It names
        // the IP address because clients check the address they connect to, and -nodes leaves the
        // key without a passphrase.
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), CaFile(),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost") });
        // Also taken when openssl cannot be started or needs more than a minute.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return;
        arguments << QStringLiteral("--cert") << CaFile() << QStringLiteral("--key") << key;
    }
    if (!FFolder.isValid() || !QDir().mkpath(out))
        return;
    // The server's own complaints (a client that refused its certificate)
    // stay beside its mails.
    FServer.setStandardErrorFile(FFolder.filePath(QStringLiteral("server.log")));
    // Debian's interpreter, which has the aiosmtpd package.
    FServer.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Output may arrive in pieces, so only a full line ends the wait with success. A timeout or
    // the server's exit ends it too; the text read then is no number and the port becomes 0.
    while (FServer.waitForReadyRead(30000) && !FServer.canReadLine()) {}
    FPort = FServer.readLine().trimmed().toInt();
}

SmtpSink::~SmtpSink()
{
    // The server ends when its input closes.
    FServer.closeWriteChannel();
    // The process must be gone before the temporary folder, destroyed after it, is removed.
    if (!FServer.waitForFinished(5000)) {
        FServer.kill();
        FServer.waitForFinished(5000);
    }
}

QByteArray SmtpSink::Mail(int Number, const char* Suffix) const
{
    return ReadFile(FFolder.filePath(QStringLiteral("out/%1.%2").arg(Number).arg(QLatin1String(Suffix))));
}

QStringList SmtpSink::Envelope(int Number) const
{
    return QString::fromUtf8(ReadFile(FFolder.filePath(QStringLiteral("out/%1.env").arg(Number))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SmtpSink::Logins() const
{
    return QString::fromUtf8(ReadFile(FFolder.filePath(QStringLiteral("out/auth.log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool SmtpSink::WaitForConnection(int Msecs)
{
    // Msecs limits each wait for output, not the whole call. The line is consumed, so another call
    // needs a new connection.
    while (!FServer.canReadLine() && FServer.waitForReadyRead(Msecs)) {}
    return FServer.canReadLine() && FServer.readLine().trimmed() == "accepted";
}
