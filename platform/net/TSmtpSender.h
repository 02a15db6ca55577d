#pragma once
#include "platform/net/TSmtpAccount.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

// Sends one mail at a time over SMTP with libcurl, on a thread of its own,
// so the caller's thread never waits on the network. The server must offer
// STARTTLS: the login and the mail go only over the encrypted line. Every
// wait is bounded by the account's time-out; destroying the sender ends a
// send that runs.
class TSmtpSender : public QObject {
public:
    enum TOutcome { Sent, LoginRefused, NoStartTls, TimedOut, Unreachable, Aborted, Failed };

    explicit TSmtpSender(QObject* Parent = nullptr);
    ~TSmtpSender() override;

    // Starts the send; false while another one runs.
    bool Send(const TSmtpAccount& Account, const QByteArray& Mail);
    bool Busy() const { return FWorker.joinable(); }
    // Ends a send that runs; it then reports Aborted.
    void Abort() { FAbort = true; }

    // Called in the caller's thread when a send ends; the detail is
    // libcurl's own description of a failure.
    std::function<void(TOutcome Outcome, const QString& Detail)> OnFinished;

private:
    void Run(TSmtpAccount Account, QByteArray Mail);
    void Finish(TOutcome Outcome, const QString& Detail);

    std::thread FWorker;
    std::atomic<bool> FAbort = false;
};
