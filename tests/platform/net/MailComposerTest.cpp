#include "platform/net/MailComposer.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

TEST(MailComposerTest, HeaderTextIsPlainOrEncodedWords)
{
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("Jan Kowalski")), QByteArray("Jan Kowalski"));
    // A line break never reaches a header as one.
    EXPECT_EQ(MailComposer::EncodeHeaderText(QStringLiteral("a\r\nBcc: x")), QByteArray("=?UTF-8?B?YQ0KQmNjOiB4?="));
    // Long text is folded into words of whole characters, each within the
    // 75 characters a word may take.
    const QByteArray folded = MailComposer::EncodeHeaderText(QString(40, QChar(0x0416)));
    const QList<QByteArray> words = folded.split('\n');
    ASSERT_EQ(words.size(), 2);
    for (const QByteArray& word : words) {
        EXPECT_LE(word.trimmed().size(), 75);
        EXPECT_EQ(QByteArray::fromBase64(word.trimmed().mid(10).chopped(2)).size() % 2, 0);
    }
}

TEST(MailComposerTest, LongNamesAreFoldedWithinTheLineLimit)
{
    QTemporaryFile attachment;
    ASSERT_TRUE(attachment.open());
    attachment.write("x");
    attachment.close();
    // Plain words are folded as they are; what cannot be folded at a blank
    // between words goes as encoded words.
    const struct {
        QString name;
        bool plain;
    } cases[] = { { QString(1000, QLatin1Char('x')), false }, { QStringLiteral("Jan  Kowalski ").repeated(80), true },
        { QStringLiteral("Иван Петров ").repeated(60), false },
        { QStringLiteral("Jan \"J.\" Kowalski").repeated(5), true },
        { QLatin1Char('a') + QString(1000, QLatin1Char(' ')) + QLatin1Char('b'), false } };
    for (const auto& [name, plain] : cases) {
        TMailMessage message;
        message.AttachmentPath = attachment.fileName();
        message.Subject = message.ReplyToName = name;
        message.ReplyToAddress = QStringLiteral("jan@example.org");
        const std::optional<QByteArray> mail = MailComposer::Compose(message);
        ASSERT_TRUE(mail.has_value());
        const QByteArray headers = mail->left(mail->indexOf("\r\n\r\n"));
        for (const QByteArray& line : headers.split('\n')) {
            EXPECT_LE(line.size(), 86) << line.toStdString();
            EXPECT_FALSE(line.trimmed().isEmpty()) << "no line of blanks alone";
        }
        // Plain words stay as they are: unfolded, the line is the name again.
        const qsizetype subject = headers.indexOf("Subject: ");
        const QByteArray unfolded = headers.mid(subject, headers.indexOf("\r\nReply-To") - subject).replace("\r\n", "");
        EXPECT_EQ(unfolded == "Subject: " + name.toLatin1(), plain) << unfolded.left(40).toStdString();
    }
}

TEST(MailComposerTest, MissingAttachmentComposesNothing)
{
    TMailMessage message;
    message.AttachmentPath = QStringLiteral("/nonexistent/report.Scope");
    EXPECT_FALSE(MailComposer::Compose(message).has_value());
}

} // namespace
