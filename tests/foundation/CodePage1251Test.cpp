/*
 * Checks the conversion between text and Windows-1251 bytes in both directions, including the
 * question mark that stands for a character the code page lacks.
 */
#include "foundation/CodePage1251.h"

#include <gtest/gtest.h>

TEST(CodePage1251, EveryAssignedByteComesBackAsItWent)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x98) // the one byte the code page leaves unassigned
            all += static_cast<char>(b);
    const QString text = CodePage1251::Decode(all);
    EXPECT_TRUE(CodePage1251::CanEncode(text));
    EXPECT_EQ(CodePage1251::Encode(text), all);
}

TEST(CodePage1251, CyrillicIsStoredAndOtherScriptsAreNot)
{
    // The literal with the number sign is split after \xB9 because a hex escape takes in all hex
    // digits that follow, here the 5.
    const struct {
        QString Text;
        QByteArray Bytes;
        bool Fits;
    } cases[] = {
        { QStringLiteral("Лада"), QByteArray("\xCB\xE0\xE4\xE0"), true },
        { QStringLiteral("Їжак №5"),
            QByteArray("\xAF\xE6\xE0\xEA \xB9"
                       "5"),
            true },
        { QStringLiteral("Škoda"), QByteArray("?koda"), false },
        { QStringLiteral("3Ω"), QByteArray("3?"), false },
        { QString(QChar(0xFFFD)), QByteArray("?"), false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage1251::CanEncode(c.Text), c.Fits) << c.Text.toStdString();
        EXPECT_EQ(CodePage1251::Encode(c.Text), c.Bytes) << c.Text.toStdString();
        // A replaced character cannot be recovered, so only the fitting rows are decoded again.
        if (c.Fits) {
            EXPECT_EQ(CodePage1251::Decode(c.Bytes), c.Text);
        }
    }
}
