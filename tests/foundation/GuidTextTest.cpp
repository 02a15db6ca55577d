/*
 * Checks the conversion between GUID text and its 16 bytes, and the identifier derived from a
 * machine id. The second part relies on the first: the derived identifier is parsed with FromText
 * to prove its form. Text that does not parse gives zero bytes, and an absent machine id gives an
 * empty string.
 */
#include "foundation/GuidText.h"
#include "foundation/PcIdentity.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(GuidText, EitherCaseGivesTheBytesInTextOrder)
{
    const GuidText::TBytes expected{ 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA,
        0xDC, 0xFE };
    for (const char* text : { "01234567-89ab-cdef-1032-547698badcfe", "01234567-89AB-CDEF-1032-547698BADCFE" }) {
        GuidText::TBytes bytes{};
        EXPECT_TRUE(GuidText::FromText(QString::fromLatin1(text), bytes)) << text;
        EXPECT_EQ(bytes, expected) << text;
    }
    EXPECT_EQ(GuidText::ToText(expected), QStringLiteral("01234567-89ab-cdef-1032-547698badcfe"));
}

TEST(GuidText, AnythingElseGivesSixteenZeros)
{
    for (const char* text : { "{01234567-89ab-cdef-1032-547698badcfe}", "01234567-89ab-cdef-1032-547698badc",
             "0123456789abcdef1032547698badcfe", "01234567-89ab-cdef-1032-547698badcfg", "" }) {
        GuidText::TBytes bytes;
        // The nonzero fill proves that a failed parse clears the output instead of leaving it as
        // it was.
        bytes.fill(0x55);
        EXPECT_FALSE(GuidText::FromText(QString::fromLatin1(text), bytes)) << text;
        EXPECT_EQ(bytes, GuidText::TBytes{}) << text;
    }
}

TEST(PcIdentity, TheMachineIdGivesAStableIdentifierThatDoesNotShowIt)
{
    const QByteArray machine("4c4c4544003957108052b4c04f384833\n");
    const QString id = PcIdentity::FromMachineId(machine);
    GuidText::TBytes bytes{};
    ASSERT_TRUE(GuidText::FromText(id, bytes)) << id.toStdString();
    EXPECT_NE(bytes, GuidText::TBytes{});
    EXPECT_EQ(PcIdentity::FromMachineId(machine), id) << "the same on every start";
    EXPECT_NE(PcIdentity::FromMachineId("4c4c4544003957108052b4c04f384834"), id);
    // The dashes are removed first, as one could fall inside the copied digits and hide them from
    // the search.
    EXPECT_FALSE(QString(id).remove(u'-').contains(QStringLiteral("4c4c4544"))) << "the raw id never shows";

    EXPECT_TRUE(PcIdentity::FromMachineId(QByteArray()).isEmpty());
    // A fresh folder is sure not to hold the file that is asked for.
    QTemporaryDir folder;
    EXPECT_TRUE(PcIdentity::ReadMachineId(folder.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
