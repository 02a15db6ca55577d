// The oscilloscope's records exported as CSV.
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "pages/TScopeCsv.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using TRecord = std::array<std::uint8_t, 128>;

// Stores the low 16 bits of Value with the low byte first: 850 would go in as 0x52, 0x03. At + 1
// must stay below 128, because the array access is unchecked.
void PutWord(TRecord& Record, int At, int Value)
{
    Record[At] = static_cast<std::uint8_t>(Value);
    Record[At + 1] = static_cast<std::uint8_t>(Value >> 8);
}

// A record of a four-cylinder engine on gas at 850 rpm. Extra puts that
// many more bytes into the status item, as controllers of the longer
// layout do.
TRecord Record(int Extra = 0)
{
    // Each item follows its own length byte, so the next length byte sits at start + length. With
    // Extra 0 the status item fills 8 to 17, the analog one 19 to 34 and the injection one 36 to
    // 51; Extra 1 moves the last two up by one byte.
    TRecord record{};
    record[7] = static_cast<std::uint8_t>(10 + Extra);
    record[8] = 3;
    PutWord(record, 12, 85);
    record[14] = 27;
    const int analog = 19 + Extra;
    record[analog - 1] = 16;
    PutWord(record, analog, 123);
    // The export takes 128 off this word, so 163 reads 35, and the words left at zero after it
    // read -128.
    PutWord(record, analog + 10, 128 + 35);
    record[analog + 8] = 50;
    const int injection = analog + 17;
    record[injection - 1] = 16;
    for (int n = 0; n < 4; ++n) {
        // 250 counts make 1.00 in the export, so the four cylinders read 1.00 to 4.00; the 45
        // beside them reads 4.50.
        PutWord(record, injection + 4 * n, 250 * (n + 1));
        PutWord(record, injection + 4 * n + 2, 45);
    }
    return record;
}

// Holds a scope already started live and Russian texts, so a test only has to add records and ask
// for the lines. A failed language load ends the test before its body runs.
class ScopeCsv : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Language.LoadLanguage(TModulJezyka::LanguageRussian));
        Scope.StartLive(128, 100);
    }
    // Passes a bare pointer with no size, which is why TRecord is fixed at 128 bytes. The tests
    // hand in temporaries, so the pointer is good only during the call.
    void Add(const TRecord& Record) { Scope.AddRecord(Record.data()); }
    QString Number(const char* Text) const { return QString::fromLatin1(Text).replace('.', QLocale().decimalPoint()); }

    TModulJezyka Language;
    TScope Scope{ nullptr };
};

TEST_F(ScopeCsv, AFourCylinderRecordingFillsEveryColumnOfTheHeader)
{
    Add(Record());
    Add(Record(1));
    const QStringList lines = TScopeCsv::Lines(Scope, Language);
    ASSERT_EQ(lines.size(), 3);
    // 26 separators make 27 fields, with none trailing after the last.
    EXPECT_EQ(lines[0].count(';'), 26);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(';'), lines[0].count(';')) << qPrintable(line);
    EXPECT_TRUE(lines[0].startsWith(Language.GetExtraText(80) + ';' + Language.GetLiveParamName(1) + ';'));
    const QStringList fields = lines[1].split(';');
    ASSERT_EQ(fields.size(), 27);
    EXPECT_EQ(fields[0], QStringLiteral("3"));
    EXPECT_EQ(fields[1], QStringLiteral("850"));
    EXPECT_EQ(fields[2], QStringLiteral("27"));
    EXPECT_EQ(fields[3], Number("1.23"));
    EXPECT_EQ(fields[7], QStringLiteral("1"));
    EXPECT_EQ(fields[8], QStringLiteral("35"));
    EXPECT_EQ(fields[9], QStringLiteral("-128"));
    EXPECT_EQ(fields[11], Number("1.00"));
    EXPECT_EQ(fields[12], Number("4.50"));
    // Cylinder n, counted from 0, takes fields 11 + 2n and 12 + 2n, so the fourth lands in 17 and
    // 18.
    EXPECT_EQ(fields[17], Number("4.00"));
    EXPECT_EQ(fields[18], Number("4.50"));
    // The four cylinders the engine lacks.
    for (int n = 19; n < 27; ++n)
        EXPECT_EQ(fields[n], QString()) << n;
}

TEST_F(ScopeCsv, TheLongerStatusItemReadsTheSame)
{
    Add(Record());
    Add(Record(1));
    const QStringList lines = TScopeCsv::Lines(Scope, Language);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], lines[2]);
}

TEST_F(ScopeCsv, RecordsWithoutValuesOrRunningPastTheirEndAreLeftOut)
{
    TRecord empty = Record();
    // A zero length leaves the analog item without values.
    empty[18] = 0;
    TRecord past = Record();
    // The injection item would start at 36 and run to 136, past the record's 128 bytes.
    past[35] = 100;
    for (const TRecord& record : { empty, past, Record() })
        Add(record);
    // The header and the one sound record.
    EXPECT_EQ(TScopeCsv::Lines(Scope, Language).size(), 2);
}

TEST_F(ScopeCsv, ValuesAShorterAnalogItemDoesNotCarryStayEmpty)
{
    // Two analog inputs fewer: item B of 12 bytes, item C right after it.
    TRecord record{};
    const TRecord full = Record();
    std::copy(full.begin(), full.begin() + 19 + 12, record.begin());
    record[18] = 12;
    // Moves the injection item with its length byte, 17 bytes in all, from 35 to 31, which is 18 +
    // 12 + 1. The chain of lengths stays intact, so field 11 still reads 1.00.
    std::copy(full.begin() + 35, full.begin() + 52, record.begin() + 31);
    Add(record);
    const QStringList lines = TScopeCsv::Lines(Scope, Language);
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines[1].split(';');
    ASSERT_EQ(fields.size(), 27);
    EXPECT_EQ(fields[8], QStringLiteral("35"));
    // These words would lie at offsets 12 and 14 of an item now 12 bytes long. They must come out
    // empty, not as the -128 of a zero word.
    EXPECT_EQ(fields[9], QString());
    EXPECT_EQ(fields[10], QString());
    EXPECT_EQ(fields[11], Number("1.00"));
}

TEST_F(ScopeCsv, TheNameComesFromTheVehicleAndTheClock)
{
    const QDateTime now(QDate(2024, 5, 10), QTime(8, 7, 6));
    // A missing or blank part falls back to its placeholder, while given names are trimmed and put
    // in capitals.
    EXPECT_EQ(TScopeCsv::DefaultName(QString(), QStringLiteral(" "), now),
        QStringLiteral("Mark_Model_20240510_080706"));
    EXPECT_EQ(TScopeCsv::DefaultName(QStringLiteral(" skoda "), QStringLiteral("Fabia"), now),
        QStringLiteral("SKODA_FABIA_20240510_080706"));
}

TEST_F(ScopeCsv, SavingWritesUtf8OrLeavesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.csv"));
    ASSERT_FALSE(TScopeCsv::Save(path, { QStringLiteral("Обороты;1") }).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Обороты;1\n"));
    // A folder that cannot be made: its place holds a file.
    const QString blocked = path + QStringLiteral("/b.csv");
    EXPECT_TRUE(TScopeCsv::Save(blocked, { QStringLiteral("x") }).has_value()) << "the reason comes back";
    EXPECT_FALSE(QFile::exists(blocked));
    // The earlier readAll left the position at the end, so without the seek this would read
    // nothing.
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(file.readAll(), QByteArray("Обороты;1\n")) << "the file in the way is left alone";
}

} // namespace
