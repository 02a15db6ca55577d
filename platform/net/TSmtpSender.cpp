/*
 * Sends a mail through libcurl on a worker thread and reports the result in the thread the object
 * lives in. Send starts Run, which sets up one transfer, blocks in it and hands the result to
 * Finish. FWorker stays joinable until the call queued by Finish has joined it, and that is what
 * Busy() tests. FAbort is the one flag both threads share while a transfer runs: the progress
 * callback polls it.
 */
#include "platform/net/TSmtpSender.h"

#include "platform/net/TCurlCalls.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct TUpload {
    const QByteArray* Bytes;
    qsizetype Sent = 0;
};

// libcurl calls this until it returns 0, the end of the mail. With a buffer of 16384 bytes, a mail
// of 20000 goes as 16384, then 3616, then 0.
size_t ReadMail(char* Buffer, size_t Size, size_t Count, void* User)
{
    auto* upload = static_cast<TUpload*>(User);
    const auto length = std::min<qsizetype>(static_cast<qsizetype>(Size * Count), upload->Bytes->size() - upload->Sent);
    std::memcpy(Buffer, upload->Bytes->constData() + upload->Sent, static_cast<size_t>(length));
    upload->Sent += length;
    return static_cast<size_t>(length);
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which OutcomeOf turns into
// Aborted.
int CheckAbort(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(User)->load() ? 1 : 0;
}

TSmtpSender::TOutcome OutcomeOf(CURLcode Code)
{
    switch (Code) {
    case CURLE_OK:
        return TSmtpSender::Sent;
    case CURLE_LOGIN_DENIED:
        return TSmtpSender::LoginRefused;
    case CURLE_USE_SSL_FAILED:
        return TSmtpSender::NoStartTls;
    case CURLE_OPERATION_TIMEDOUT:
        return TSmtpSender::TimedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return TSmtpSender::Unreachable;
    case CURLE_ABORTED_BY_CALLBACK:
        return TSmtpSender::Aborted;
    default:
        return TSmtpSender::Failed;
    }
}

} // namespace

TSmtpSender::TSmtpSender(QObject* Parent) : QObject(Parent)
{
}

TSmtpSender::~TSmtpSender()
{
    // Set before the join, which would otherwise last until the transfer ended by itself. The join
    // is needed because destroying a joinable std::thread terminates the program.
    FAbort = true;
    if (FWorker.joinable())
        FWorker.join();
}

bool TSmtpSender::Send(const TSmtpAccount& Account, const QByteArray& Mail)
{
    if (Busy())
        return false;
    // Once per program, in the caller's thread before any worker uses
    // libcurl, and only when a mail goes: it loads libcurl and sets up the
    // TLS library, which a program that never mails need not carry.
    TCurlCalls::Get();
    // Clears an earlier abort before the thread starts, so that an Abort() made after Send is not
    // lost.
    FAbort = false;
    FWorker = std::thread(&TSmtpSender::Run, this, Account, Mail);
    return true;
}

void TSmtpSender::Run(TSmtpAccount Account, QByteArray Mail)
{
    const TCurlCalls* calls = TCurlCalls::Get();
    // Without the library's calls the handle is null, and unique_ptr does not call its deleter for
    // null.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(calls ? calls->EasyInit() : nullptr,
        calls ? calls->EasyCleanup : nullptr);
    if (!curl) {
        Finish(Failed, QStringLiteral("libcurl"));
        return;
    }
    CURL* c = curl.get();
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(Account.Server).arg(Account.Port).toUtf8();
    const QByteArray user = Account.Account.toUtf8();
    const QByteArray password = Account.Password.toUtf8();
    const QByteArray from = "<" + user + ">";
    const QByteArray to = "<" + Account.Recipient.toUtf8() + ">";
    const QByteArray caFile = Account.CaFile.toUtf8();
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        calls->SlistAppend(nullptr, to.constData()), calls->SlistFreeAll);
    // Points at this thread's own copy of the mail, which outlives the blocking transfer.
    TUpload upload{ &Mail };
    char error[CURL_ERROR_SIZE] = {};
    // At least one second, since libcurl takes 0 as its own default or as no limit.
    const long timeout = std::max(1, Account.TimeoutSeconds);

    calls->EasySetopt(c, CURLOPT_URL, url.constData());
    calls->EasySetopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // Without STARTTLS the server gets neither the password nor the mail.
    calls->EasySetopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        calls->EasySetopt(c, CURLOPT_CAINFO, caFile.constData());
    calls->EasySetopt(c, CURLOPT_USERNAME, user.constData());
    calls->EasySetopt(c, CURLOPT_PASSWORD, password.constData());
    calls->EasySetopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    calls->EasySetopt(c, CURLOPT_MAIL_FROM, from.constData());
    calls->EasySetopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    calls->EasySetopt(c, CURLOPT_UPLOAD, 1L);
    calls->EasySetopt(c, CURLOPT_READFUNCTION, &ReadMail);
    calls->EasySetopt(c, CURLOPT_READDATA, &upload);
    calls->EasySetopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Mail.size()));
    calls->EasySetopt(c, CURLOPT_ERRORBUFFER, error);
    calls->EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    // A server that stops answering at any step ends the send by the
    // time-out; the progress check ends it when the program quits.
    calls->EasySetopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
    calls->EasySetopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Less than 1 byte per second for the whole time-out counts as a stall: with 30, a transfer at
    // a standstill ends after about 30 seconds as TimedOut.
    calls->EasySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    calls->EasySetopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
    calls->EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
    calls->EasySetopt(c, CURLOPT_XFERINFOFUNCTION, &CheckAbort);
    calls->EasySetopt(c, CURLOPT_XFERINFODATA, &FAbort);

    const CURLcode code = calls->EasyPerform(c);
    // The error buffer can be empty after a failure; the general text for the code then serves.
    Finish(OutcomeOf(code),
        code == CURLE_OK ? QString() : QString::fromUtf8(*error ? error : calls->EasyStrerror(code)));
}

void TSmtpSender::Finish(TOutcome Outcome, const QString& Detail)
{
    // Called on the worker, which cannot join itself, so the rest is queued and needs the event
    // loop of the object's thread. Joining before OnFinished makes Busy() false, so the callback
    // can start the next send. Qt drops the queued call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, Outcome, Detail] {
            if (FWorker.joinable())
                FWorker.join();
            if (OnFinished)
                OnFinished(Outcome, Detail);
        },
        Qt::QueuedConnection);
}
