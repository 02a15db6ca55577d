/*
 * Checks how id;name lists are read from a CSV member of a ZIP archive, and the make and model
 * lists embedded in the program. Archive packs a text in memory, and Read passes it through
 * LoadCsvList and returns the items. Unreadable content counts as an empty list, while a null
 * argument or an unknown resource makes the call return false.
 */
#include "foundation/VehicleLists.h"
#include "foundation/CodePage1251.h"
#include "platform/zip/TZipWriter.h"

#include <QDateTime>
#include <gtest/gtest.h>

using VehicleLists::TItem;

namespace {

QByteArray Archive(const QByteArray& Text, const QString& Member = QStringLiteral("List.csv"))
{
    TZipWriter writer;
    writer.Add(Member, Text, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    return writer.Finish();
}

std::vector<TItem> Read(const QByteArray& Text, int Filter = VehicleLists::AnyId)
{
    const QByteArray archive = Archive(Text);
    // Starts with an old entry, so the comparisons also show that loading replaces the list and
    // does not append to it.
    std::vector<TItem> items{ { QStringLiteral("stale"), 0 } };
    EXPECT_TRUE(VehicleLists::LoadCsvList(&archive, QStringLiteral("List.csv"), Filter, &items));
    return items;
}

TEST(VehicleLists, LinesGiveNamesWithTheirIds)
{
    struct Case {
        QByteArray text;
        int filter;
        std::vector<TItem> items;
    };
    // Outer blanks are trimmed, empty lines skipped, and only the first semicolon separates, so
    // 2;B;C gives the name B;C. A line whose id is not a number ends the list just as a missing
    // semicolon does: after x;B, the valid 1;C is no longer read.
    const Case cases[] = {
        { "3;Alfa Romeo\r\n", VehicleLists::AnyId, { { "Alfa Romeo", 3 } } },
        { "  \t3;Alfa Romeo  \r\n", VehicleLists::AnyId, { { "Alfa Romeo", 3 } } },
        { "1;A\r\n\r\n2;B;C\r\n", VehicleLists::AnyId, { { "A", 1 }, { "B;C", 2 } } },
        // The fifth line has no ";": the list ends with the four before it.
        { "1;CL\r\n2;X\r\n1;Integra\r\n1;MDX\r\nbroken\r\n1;TL\r\n", 1,
            { { "CL", 1 }, { "Integra", 1 }, { "MDX", 1 } } },
        { "1;A\r\nx;B\r\n1;C\r\n", VehicleLists::AnyId, { { "A", 1 } } },
        { "", VehicleLists::AnyId, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text, c.filter), c.items) << c.text.toStdString();
}

TEST(VehicleLists, AByteOrderMarkMeansUtf8AndNoneWindows1250)
{
    EXPECT_EQ(Read("\xEF\xBB\xBF"
                   "1;\xC5\xA0koda\r\n"),
        (std::vector<TItem>{ { u"Škoda"_qs, 1 } }));
    // Without the mark, 0x8A and 0xA3 must become the Windows-1250 letters; Windows-1251 has
    // Cyrillic ones at both places. The literal is split before "ada" because a is a hex digit and
    // would join the escape.
    EXPECT_EQ(Read("1;\x8Akoda\r\n2;\xA3"
                   "ada\r\n"),
        (std::vector<TItem>{ { u"Škoda"_qs, 1 }, { u"Łada"_qs, 2 } }));
}

TEST(VehicleLists, ADamagedArchiveOrAMissingMemberLeavesTheListEmpty)
{
    std::vector<TItem> items{ { QStringLiteral("stale"), 0 } };
    // Thirty bytes keep the start of the archive but lose the central directory, which a ZIP has
    // at its end.
    const QByteArray damaged = Archive("1;A\r\n").left(30);
    EXPECT_TRUE(VehicleLists::LoadCsvList(&damaged, QStringLiteral("List.csv"), VehicleLists::AnyId, &items));
    EXPECT_TRUE(items.empty());
    const QByteArray other = Archive("1;A\r\n", QStringLiteral("Other.csv"));
    EXPECT_TRUE(VehicleLists::LoadCsvList(&other, QStringLiteral("List.csv"), VehicleLists::AnyId, &items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(VehicleLists::LoadCsvList(nullptr, QStringLiteral("List.csv"), VehicleLists::AnyId, &items));
    EXPECT_FALSE(VehicleLists::LoadCsvList(&other, QStringLiteral("List.csv"), VehicleLists::AnyId, nullptr));
    EXPECT_FALSE(VehicleLists::LoadCsvListFromResource(8999, QStringLiteral("List.csv"), VehicleLists::AnyId, &items));
}

TEST(VehicleLists, TheEmbeddedMakesAreSortedNumberedAndStorable)
{
    const std::vector<TItem> makes = VehicleLists::Brands();
    ASSERT_GT(makes.size(), 40u);
    EXPECT_EQ(makes.front(), (TItem{ QStringLiteral("Acura"), 1 }));
    int models = 0;
    for (std::size_t index = 0; index < makes.size(); ++index) {
        const TItem& make = makes[index];
        // A make's id is its position counted from one, so inserting a make in the sorted list
        // renumbers those after it, and the ids in the model list must follow.
        EXPECT_EQ(make.Object, static_cast<int>(index) + 1);
        if (index > 0) {
            // Strictly less, which also rules out two makes that differ only in case.
            EXPECT_LT(makes[index - 1].Text.compare(make.Text, Qt::CaseInsensitive), 0) << make.Text.toStdString();
        }
        // The controller keeps the vehicle's texts in Windows-1251.
        EXPECT_TRUE(CodePage1251::CanEncode(make.Text)) << make.Text.toStdString();
        for (const TItem& model : VehicleLists::Models(make.Object)) {
            EXPECT_EQ(model.Object, make.Object);
            EXPECT_TRUE(CodePage1251::CanEncode(model.Text)) << model.Text.toStdString();
            ++models;
        }
    }
    EXPECT_GT(models, 300);
    // An id that no make has gives an empty list, not the models of all makes.
    EXPECT_TRUE(VehicleLists::Models(-5).empty());
}

} // namespace
