#include "platform/net/MailComposer.h"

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

TEST(MailComposerTest, MissingAttachmentComposesNothing)
{
    TMailMessage message;
    message.AttachmentPath = QStringLiteral("/nonexistent/report.Scope");
    EXPECT_FALSE(MailComposer::Compose(message).has_value());
}

} // namespace
