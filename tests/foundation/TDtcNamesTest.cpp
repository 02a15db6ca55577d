// The names of OBD trouble codes: the line format of the embedded lists, their
// two encodings, a damaged archive, and the names of codes no list holds.
#include "foundation/TDtcNames.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TroubleCode.h"
#include "platform/rcdata/RcData.h"
#include "platform/zip/TZipFile.h"
#include "platform/zip/TZipWriter.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The name the list has inside the zip; LoadArchive looks the list up by it.
const QString Member = QStringLiteral("Dtc_eng.csv");

// Builds a zip in memory with the text as its one member, so a test can feed LoadArchive without
// touching the embedded lists.
QByteArray Archive(const QByteArray& Text)
{
    TZipWriter writer;
    writer.Add(Member, Text, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    return writer.Finish();
}

// Pairs the names under test with a loaded language module, because Name() needs both: a code that
// the list lacks may still get a text from the language file. Failing to load the language ends
// the test before its body runs.
class DtcNames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Texts.LoadLanguage(TModulJezyka::LanguageRussian)); }
    QString Name(const QString& Code) const { return Names.Name(Code, Texts); }

    TModulJezyka Texts;
    TDtcNames Names;
};

TEST_F(DtcNames, LinesGiveNamesByTheirFormat)
{
    // The first semicolon splits code from name, later ones belong to the name, and both parts are
    // trimmed. A line without a semicolon or without a code is skipped and reading goes on; a
    // repeated code takes its last name. Text is Windows-1252 unless it begins with the UTF-8
    // mark. The literal is broken after \x93 because the C and a of Catalyst would be read as
    // further hex digits.
    const struct {
        QByteArray Text;
        const char* Code;
        QString Name;
    } cases[] = {
        { "P0600;Serial link fault; check the wiring\r\n", "P0600",
            QStringLiteral("Serial link fault; check the wiring") },
        { "  P0171 ;  Mixture too lean  \r\n", "P0171", QStringLiteral("Mixture too lean") },
        { "P0171 Mixture too lean\r\nP0172;Rich\r\n", "P0171", QString() },
        { "P0171 Mixture too lean\r\nP0172;Rich\r\n", "P0172", QStringLiteral("Rich") },
        { ";No code\r\nP0300;Misfires\r\n", "P0300", QStringLiteral("Misfires") },
        { "P0300;First\r\nP0300;Second\r\n", "P0300", QStringLiteral("Second") },
        { "P0420;\x93"
          "Catalyst\x94 \x96 low\r\n",
            "P0420", QStringLiteral("“Catalyst” – low") },
        { "\xEF\xBB\xBFP0420;Sprawno\xC5\x9B\xC4\x87\r\n", "P0420", QStringLiteral("Sprawność") },
        { "P0420;Last line without its end", "P0420", QStringLiteral("Last line without its end") },
    };
    for (const auto& c : cases) {
        const QByteArray archive = Archive(c.Text);
        // Cases reuse codes: P0171 must be nameless in the third although the second has just
        // named it.
        Names.Clear();
        Names.LoadArchive(&archive, Member);
        EXPECT_EQ(Name(QString::fromLatin1(c.Code)), c.Name) << c.Text.toStdString();
    }
}

TEST_F(DtcNames, WithoutAListTheModeCodesStillHaveTheirNames)
{
    QByteArray damaged = Archive("P0171;Lean\r\n");
    // Cutting a zip in half loses the directory at its end, so its member can no longer be found.
    damaged.truncate(damaged.size() / 2);
    Names.LoadArchive(&damaged, Member);
    Names.LoadArchive(nullptr, Member);
    // This archive is whole, but it holds the English member name and is asked for the Polish one.
    const QByteArray other = Archive("P0171;Lean\r\n");
    Names.LoadArchive(&other, QStringLiteral("Dtc_pl.csv"));
    EXPECT_EQ(Names.Count(), 0);
    EXPECT_EQ(Name(QStringLiteral("U3FFF")), Texts.GetText(QStringLiteral("8"), QStringLiteral("DTC_U3FFF")));
    EXPECT_FALSE(Name(QStringLiteral("U3FFE")).isEmpty());
    EXPECT_EQ(Name(QStringLiteral("P0171")), QString()) << "neither listed nor in the language file";
    EXPECT_EQ(Name(QStringLiteral("X1234")), QString());
}

TEST_F(DtcNames, TheEmbeddedListsAreReadInTheirOwnEncodings)
{
    Names.Load(TModulJezyka::LanguageRussian);
    EXPECT_GT(Names.Count(), 50);
    EXPECT_EQ(Name(QStringLiteral("P0171")), QStringLiteral("Mixture too lean, bank 1"));
    // The dash is byte 0x96 in Windows-1252; decoded as Latin-1 it would become a control
    // character.
    EXPECT_TRUE(Name(QStringLiteral("P0010")).contains(QChar(0x2013))) << "a Windows-1252 dash";

    const std::optional<QByteArray> polish = RcData::Load(TDtcNames::PolishId);
    ASSERT_TRUE(polish);
    // Makes sure that the Polish list really starts with the UTF-8 mark, so the name checked below
    // does pass through the other decoding.
    EXPECT_TRUE(TZipFile(*polish).Extract(0).startsWith("\xEF\xBB\xBF"));
    Names.Load(TDtcNames::LanguagePolish);
    EXPECT_EQ(Name(QStringLiteral("P0172")), QStringLiteral("Mieszanka zbyt bogata, rząd 1"));
}

TEST(TroubleCodeWord, TheListsWordIsTheCodesBytesHighFirst)
{
    // The top two bits select the letter and the next two the first digit; the other three digits
    // are plain hex. 0xC100 starts with 1100, which gives U and 0, then 100: U0100.
    const struct {
        std::uint16_t Word;
        const char* Text;
    } cases[] = { { 0x0171, "P0171" }, { 0xFFFF, "U3FFF" }, { 0xFFFE, "U3FFE" }, { 0xC100, "U0100" } };
    for (const auto& c : cases) {
        EXPECT_EQ(TroubleCode::WordToStr(c.Word), QLatin1String(c.Text));
        EXPECT_EQ(TroubleCode::StrToWord(QLatin1String(c.Text)), c.Word);
    }
    EXPECT_FALSE(TroubleCode::StrToWord(QStringLiteral("P017")));
    EXPECT_FALSE(TroubleCode::StrToWord(QStringLiteral("Q0171")));
}

} // namespace
