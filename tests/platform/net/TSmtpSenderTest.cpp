// The support report's mail against a real SMTP server on loopback.
#include "platform/net/TSmtpSender.h"
#include "platform/net/MailComposer.h"
#include "tests/support/SmtpSink.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// What OnFinished was told, kept together so that a test can look at it after the sender is gone.
struct Ended {
    TSmtpSender::TOutcome Outcome;
    QString Detail;
};

class SmtpSenderTest : public ::testing::Test {
protected:
    TSmtpAccount Account(const SmtpSink& Sink) const
    {
        TSmtpAccount account;
        account.Server = QStringLiteral("127.0.0.1");
        account.Port = Sink.Port();
        account.Account = QString::fromLatin1(SmtpSink::User);
        account.Password = QString::fromLatin1(SmtpSink::Password);
        account.Recipient = QStringLiteral("service@pelm.test");
        // The sink's certificate is checked against this file; a test that clears it gets an
        // untrusted server.
        account.CaFile = Sink.CaFile();
        account.TimeoutSeconds = 10;
        return account;
    }
    QByteArray Mail(const QString& Subject = QStringLiteral("Report"), const QString& Body = QStringLiteral("text"))
    {
        TMailMessage message;
        message.SenderName = QStringLiteral("PELM VUSK");
        message.SenderAddress = QString::fromLatin1(SmtpSink::User);
        message.Recipient = QStringLiteral("service@pelm.test");
        message.Subject = Subject;
        message.Body = Body;
        // Quotes and Cyrillic in one name make the header need both escaping and encoding.
        message.ReplyToName = QStringLiteral("Иван \"Ваня\" Петров");
        message.ReplyToAddress = QStringLiteral("ivan@example.org");
        message.AttachmentPath = AttachmentPath();
        message.Date = QDateTime(QDate(2024, 5, 10), QTime(12, 0));
        // Compose gives nothing when the attachment is missing, so AttachmentPath must have
        // written the file by now.
        return *MailComposer::Compose(message);
    }
    QString AttachmentPath()
    {
        const QString path = Folder.filePath(QStringLiteral("Ваз_2107_20240510_120000.Scope"));
        QFile file(path);
        // Written on the first call only; later mails of the same test attach the same file.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(Attachment);
        return path;
    }
    // Sends and waits in the event loop for the end.
    Ended Send(const TSmtpAccount& Account, const QByteArray& Mail)
    {
        std::optional<Ended> ended;
        TSmtpSender sender;
        // Set before Send, so that the end cannot come while nobody listens.
        sender.OnFinished = [&](TSmtpSender::TOutcome Outcome, const QString& Detail) { ended = { Outcome, Detail }; };
        EXPECT_TRUE(sender.Send(Account, Mail));
        // The first send is still under way, so a second is turned down, and the outcome collected
        // below is that of the first.
        EXPECT_FALSE(sender.Send(Account, Mail)) << "one send at a time";
        // Longer than the 10 seconds that Account allows, so the sender's own time-out comes
        // first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 60000));
        return ended.value_or(Ended{ TSmtpSender::Failed, QStringLiteral("no end") });
    }

    QTemporaryDir Folder;
    // Every byte value, and lines that a careless sender would change.
    QByteArray Attachment = [] {
        QByteArray bytes;
        // 7 and 256 share no factor, so any 256 steps in a row give each byte value once: 0, 7, 14
        // and so on, with step 37 giving 259 - 256 = 3. Forty rounds make 10240 bytes.
        for (int i = 0; i < 256 * 40; ++i)
            bytes += static_cast<char>(i * 7 % 256);
        // A dot alone between line breaks is SMTP's mark for the end of the mail, and the bare
        // line feeds must not turn into CRLF.
        return bytes + "\r\n.\r\n\n.\n";
    }();
};

TEST_F(SmtpSenderTest, MailArrivesOverStartTlsAsSent)
{
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    // Lines that start with dots must come back with the same number of dots, although SMTP
    // doubles the first on the way.
    const QString body = QStringLiteral("Name:\t Иван\nE-mail:\t \n\nDsecription:\n\n.\nline .\n..\nend");
    const Ended ended = Send(Account(sink), Mail(QStringLiteral("Иван Петров, проблема с переключением на газ"), body));
    ASSERT_EQ(ended.Outcome, TSmtpSender::Sent) << ended.Detail.toStdString();

    // Exactly one login, and the connection was already encrypted when it came.
    EXPECT_EQ(sink.Logins(), QStringList{ QStringLiteral("PLAIN report@pelm.test ok tls=True") });
    EXPECT_EQ(sink.Envelope(1),
        (QStringList{ QStringLiteral("report@pelm.test"), QStringLiteral("service@pelm.test") }));
    const QString headers = QString::fromUtf8(sink.Mail(1, "headers"));
    EXPECT_TRUE(headers.contains(QStringLiteral("From: PELM VUSK <report@pelm.test>\n"))) << headers.toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Subject: Иван Петров, проблема с переключением на газ\n")))
        << headers.toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Reply-To: \"Иван \\\"Ваня\\\" Петров\" <ivan@example.org>\n")))
        << headers.toStdString();
    // The body's lines as CRLF, a line of one dot among them.
    QByteArray expected = body.toUtf8();
    // The body has no carriage returns of its own, so this doubles none.
    expected.replace("\n", "\r\n");
    EXPECT_EQ(sink.Mail(1, "body"), expected);
    EXPECT_EQ(sink.Mail(1, "attachment"), Attachment);
    EXPECT_EQ(QString::fromUtf8(sink.Mail(1, "name")), QStringLiteral("Ваз_2107_20240510_120000.Scope"));
    // Every line of what went over the wire ends in CRLF.
    const QByteArray raw = sink.Mail(1);
    // Each CRLF holds one line feed, so a bare one would raise the first count alone.
    EXPECT_EQ(raw.count('\n'), raw.count("\r\n"));
}

TEST_F(SmtpSenderTest, ARefusalSendsNothingAndSaysWhichItWas)
{
    const struct {
        const char* name;
        SmtpSink::TKind kind;
        const char* password;
        bool trusted;
        TSmtpSender::TOutcome outcome;
        QStringList logins;
    } cases[] = {
        { "refused login", SmtpSink::Tls, "wrong", true, TSmtpSender::LoginRefused,
            { QStringLiteral("PLAIN report@pelm.test refused tls=True") } },
        // The password never goes over a line without encryption.
        { "no STARTTLS", SmtpSink::Plain, SmtpSink::Password, true, TSmtpSender::NoStartTls, {} },
        { "untrusted certificate", SmtpSink::Tls, SmtpSink::Password, false, TSmtpSender::Failed, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpSink sink(c.kind);
        ASSERT_TRUE(sink.Started());
        TSmtpAccount account = Account(sink);
        account.Password = QString::fromLatin1(c.password);
        // Without the sink's CA file its certificate has no known issuer, and the expected empty
        // login list shows that the sender stops before giving the password.
        if (!c.trusted)
            account.CaFile.clear();
        const Ended ended = Send(account, Mail());
        EXPECT_EQ(ended.Outcome, c.outcome) << ended.Detail.toStdString();
        EXPECT_EQ(sink.Logins(), c.logins);
        // Whatever the reason for the refusal, no mail may have reached the server.
        EXPECT_TRUE(sink.Mail(1).isEmpty());
    }
}

TEST_F(SmtpSenderTest, ServerThatNeverGreetsEndsByTheTimeOutWhileTheCallerRuns)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    TSmtpAccount account = Account(sink);
    account.TimeoutSeconds = 1;
    // Ticks are counted only while this thread's event loop runs. One second at 50 ms allows about
    // 20, so more than 5 leaves room for a slow machine.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    EXPECT_EQ(Send(account, Mail()).Outcome, TSmtpSender::TimedOut);
    EXPECT_GT(ticks, 5) << "the caller's thread kept running while the server stayed silent";
}

TEST_F(SmtpSenderTest, ClosedPortIsUnreachable)
{
    // The port is taken from a sink that is gone at the end of the block, which leaves a number
    // that was just free and where nothing of ours listens any more.
    int port = 0;
    {
        SmtpSink sink(SmtpSink::Silent);
        ASSERT_TRUE(sink.Started());
        port = sink.Port();
    }
    TSmtpAccount account;
    account.Server = QStringLiteral("127.0.0.1");
    account.Port = port;
    account.Account = QStringLiteral("a@pelm.test");
    account.Recipient = QStringLiteral("b@pelm.test");
    EXPECT_EQ(Send(account, Mail()).Outcome, TSmtpSender::Unreachable);
}

TEST_F(SmtpSenderTest, DestroyingTheSenderEndsASendAtOnce)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    TSmtpAccount account = Account(sink);
    // Ten times the limit checked below, so a destructor that sat out the time-out would be
    // noticed.
    account.TimeoutSeconds = 600;
    // Declared outside the block, because the callback holds a reference to it and a late call has
    // to be seen after the sender is gone.
    bool ended = false;
    QElapsedTimer clock;
    {
        TSmtpSender sender;
        sender.OnFinished = [&](TSmtpSender::TOutcome, const QString&) { ended = true; };
        ASSERT_TRUE(sender.Send(account, Mail()));
        // Waits until the sender is connected, so that it is destroyed in the middle of a send and
        // not before one has begun.
        ASSERT_TRUE(sink.WaitForConnection(30000));
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 60000) << "quitting waited for the server's time-out";
    // Gives a call still waiting in the event queue its chance to run; destroying the sender must
    // not report an end.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ended);
}

} // namespace
