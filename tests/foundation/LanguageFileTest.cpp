/*
 * Checks how a language file is read, from raw bytes to single entries. DecodeLines picks the
 * encoding by the byte order mark and splits the text into lines, and ParseLine sorts a line into
 * section, key or skipped. Trim is tested apart, since it strips less than Unicode counts as white
 * space.
 */
#include "foundation/LanguageFile.h"
#include "foundation/CodePage1251.h"

#include <gtest/gtest.h>

using LanguageFile::TLine;

TEST(LanguageFileParseLine, SectionsKeysAndSkippedLines)
{
    // A section name ends at the closing bracket or, without one, at the end of the line. A key
    // splits at its first equals sign, so "a = b = c" has the value "b = c". Skipped lines leave
    // name and value empty.
    struct Case {
        QString line;
        TLine::TKind kind;
        QString name;
        QString value;
        // clang-format off
    } cases[] = {
        {"[9] // settings", TLine::Section, "9", ""},
        {"  [ 12 ]", TLine::Section, "12", ""},
        {"[7", TLine::Section, "7", ""},
        {"[]", TLine::Section, "", ""},
        {"00010_0 = Atmo", TLine::Key, "00010_0", "Atmo"},
        {"a = b = c", TLine::Key, "a", "b = c"},
        {"\t012300=\tТекст \x01", TLine::Key, "012300", "Текст"},
        {"key =", TLine::Skip, "", ""},
        {"key =   ", TLine::Skip, "", ""},
        {"key alone", TLine::Skip, "", ""},
        {" = value", TLine::Skip, "", ""},
        {"// comment line", TLine::Skip, "", ""},
        {"", TLine::Skip, "", ""},
        {" \t ", TLine::Skip, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        TLine line = LanguageFile::ParseLine(c.line);
        EXPECT_EQ(line.Kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(line.Name, c.name) << c.line.toStdString();
        EXPECT_EQ(line.Value, c.value) << c.line.toStdString();
    }
}

TEST(LanguageFileTrim, RemovesControlCharactersButNotOtherWhitespace)
{
    EXPECT_EQ(LanguageFile::Trim(u"\x1F\t x \r\n"), "x");
    // A no-break space is text, not padding.
    EXPECT_EQ(LanguageFile::Trim(u"\u00A0x\u00A0"), QStringLiteral("\u00A0x\u00A0"));
}

TEST(LanguageFileDecodeLines, HonoursTheByteOrderMark)
{
    // Three line ends are mixed here: CR LF, which counts as one, a lone LF and a lone CR.
    const QString text = u"[0]\r\n2=Русский\nlast\rend"_qs;
    const QStringList expected{ "[0]", "2=Русский", "last", "end" };

    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    // Writes the same text in both byte orders: U+0420 becomes 20 04 in le and 04 20 in be.
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(LanguageFile::DecodeLines(le), expected);
    EXPECT_EQ(LanguageFile::DecodeLines(be), expected);
    EXPECT_EQ(LanguageFile::DecodeLines("\xEF\xBB\xBF" + text.toUtf8()), expected);
    // Without a mark: the code page of the languages, Windows-1251.
    EXPECT_EQ(LanguageFile::DecodeLines(CodePage1251::Encode(text)), expected);
}

TEST(LanguageFileDecodeLines, OddAndEmptyInputGiveNoCrash)
{
    EXPECT_TRUE(LanguageFile::DecodeLines(QByteArray()).isEmpty());
    EXPECT_TRUE(LanguageFile::DecodeLines(QByteArray("\xFF\xFE", 2)).isEmpty());
    // A UTF-16 text cut in the middle of a character keeps the whole lines.
    QByteArray cut("\xFF\xFE"
                   "a\0\r\0\n\0b",
        9);
    // The nine bytes are the mark, a, CR, LF and the first half of b. The length is passed because
    // the zero bytes would end the string early, and the literal is split so that the a is not
    // read as part of the hex escape.
    EXPECT_EQ(LanguageFile::DecodeLines(cut).first(), "a");
    EXPECT_EQ(LanguageFile::DecodeLines("\r\n\r\n").size(), 2);
}
