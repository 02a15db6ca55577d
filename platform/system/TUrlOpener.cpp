#include "platform/system/TUrlOpener.h"

#include <QProcess>
#include <QStandardPaths>

bool TUrlOpener::Open(const QString& Url, QObject* Owner, TNotOpened NotOpened)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // A process of our own, not a detached one, so its exit code tells whether
    // anything took the URL; it is reaped when it ends.
    auto* process = new QProcess(Owner);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
        [process, NotOpened](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((code != 0 || status != QProcess::NormalExit) && NotOpened)
                NotOpened();
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, NotOpened](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (NotOpened)
            NotOpened();
    });
    process->start(opener, { Url });
    return true;
}
