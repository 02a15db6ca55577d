/*
 * Tests how program options are read from and written to a registry kept in a file. Values are
 * planted as raw bytes directly in the store, then read through the options object, which works on
 * the key opened in SetUp and records the reason for a failure in LastError. The tests go from
 * typed reads with defaults, through the general query with its buffer and type rules, to saving,
 * reopening the file and reading with no key open.
 */
#include "foundation/TOpcjeProgramuRejestr.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryStore.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

using namespace Registry;
using R = TOpcjeProgramuRejestr;

namespace {

const QString Key = QStringLiteral("Software\\PELM\\PELM-VUSK");

// Gives the bytes of a string value as the registry holds them, two per character; without the
// terminator it imitates a value stored by a careless writer.
QByteArray Utf16(const QString& text, bool terminated = true)
{
    QByteArray data(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return terminated ? data + QByteArray(2, '\0') : data;
}

QByteArray DoubleBytes(double value)
{
    QByteArray data(8, '\0');
    std::memcpy(data.data(), &value, 8);
    return data;
}

// The declaration order matters: the store needs the folder for its path, and on destruction the
// options and the store go before the folder is removed.
class OptionsStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TRegistryStore store{ dir.filePath("PELM-VUSK.reg") };
    R options;

    void SetUp() override
    {
        options.SetRootKey(TRegKey{ &store, QString() });
        ASSERT_TRUE(options.OpenKey(Key, true));
    }

    // Bypasses the typed writers, so a test can store a type and size that they would not produce,
    // such as a two-byte REG_DWORD.
    void Put(const QString& name, uint32_t type, const QByteArray& data)
    {
        const TRegistryValue value{ type, data };
        ASSERT_TRUE(store.Change([name, value](TRegistryHive& hive) { return hive.SetValue(Key, name, value); }));
    }
};

} // namespace

TEST_F(OptionsStore, TypedReadsRefuseOtherTypesAndTakeTheDefault)
{
    Put("sz", REG_SZ, Utf16("12"));
    Put("zero", REG_DWORD, QByteArray(4, '\0'));
    Put("short dword", REG_DWORD, QByteArray(2, '\1'));
    Put("2.5", REG_BINARY, DoubleBytes(2.5));
    Put("q", REG_QWORD, DoubleBytes(-1.25));
    Put("12 bytes", REG_BINARY, QByteArray(12, '\1'));
    Put("4 bytes", REG_BINARY, QByteArray("\1\2\3\4", 4));
    Put("dword as float", REG_DWORD, QByteArray(4, '\1'));

    EXPECT_EQ(options.ReadIntegerDef("sz", -5), -5);
    EXPECT_EQ(options.LastError(), ERROR_UNSUPPORTED_TYPE);
    // A stored 0 beats the default true; the default is for a value that is missing or refused.
    EXPECT_FALSE(options.ReadBoolDef("zero", true));
    EXPECT_TRUE(options.ReadBoolDef("missing", true));
    EXPECT_EQ(options.LastError(), ERROR_FILE_NOT_FOUND);
    // A REG_DWORD of two bytes is not widened; the default is taken.
    EXPECT_EQ(options.ReadIntegerDef("short dword", 9), 9);
    EXPECT_EQ(options.ReadFloatDef("2.5", 0), 2.5);
    // A float may be stored as REG_BINARY or REG_QWORD, since what counts is its eight bytes.
    // Twelve bytes do not fit and report ERROR_MORE_DATA, and a REG_DWORD is refused for its type.
    EXPECT_EQ(options.ReadFloatDef("q", 0), -1.25);
    EXPECT_EQ(options.ReadFloatDef("12 bytes", 7.5), 7.5);
    EXPECT_EQ(options.LastError(), ERROR_MORE_DATA);
    EXPECT_EQ(options.ReadFloatDef("dword as float", 7.5), 7.5);
    EXPECT_EQ(options.LastError(), ERROR_UNSUPPORTED_TYPE);
    std::array<uint8_t, 8> bytes;
    // The filler shows that a shorter value succeeds yet leaves the rest of the buffer alone, so a
    // caller has to initialise all eight bytes.
    bytes.fill(0xEE);
    EXPECT_TRUE(options.TryReadFloat("4 bytes", bytes)); // fills only its own bytes
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{ 1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE }));
    EXPECT_EQ(options.ReadStringDef("zero", "def"), "def");
    EXPECT_EQ(options.LastError(), ERROR_UNSUPPORTED_TYPE);
    int32_t value = 42;
    EXPECT_FALSE(options.TryReadInteger("sz", value));
    EXPECT_EQ(value, 42);
}

TEST_F(OptionsStore, StringsComeBackWholeAndUnexpanded)
{
    // Long enough to overrun a small fixed buffer, and not ASCII, so both bytes of each character
    // matter.
    const QString long1000 = QString(1000, u'ż');
    Put("long", REG_SZ, Utf16(long1000));
    Put("long without NUL", REG_SZ, Utf16(long1000, false));
    Put("no NUL", REG_SZ, Utf16("abc", false));
    // Three bytes: a with its zero high byte, then b without one. The missing half counts as zero,
    // which gives ab; the zero in the middle is no terminator.
    Put("odd", REG_SZ, QByteArray("a\0b", 3));
    Put("expand", REG_EXPAND_SZ, Utf16("%HOME%\\x"));
    // A value that exists but has no bytes is an empty string, not a reason to take the default.
    Put("empty", REG_SZ, QByteArray());
    EXPECT_EQ(options.ReadStringDef("long", "def"), long1000);
    EXPECT_EQ(options.ReadStringDef("long without NUL", "def"), long1000);
    EXPECT_EQ(options.ReadStringDef("no NUL", "def"), "abc");
    EXPECT_EQ(options.ReadStringDef("odd", "def"), "ab");
    EXPECT_EQ(options.ReadStringDef("expand", "def"), "%HOME%\\x");
    EXPECT_EQ(options.ReadStringDef("empty", "def"), "");
    EXPECT_EQ(options.ReadStringDef("missing", "def"), "def");
}

TEST_F(OptionsStore, QueryTypedValueTerminatesExpandsAndChecksTypes)
{
    qputenv("PELM_TEST_FOLDER", "/data/with/a/rather/long/folder/name");
    // A known variable is replaced and an unknown one stays as written. The stored 31 characters
    // and a NUL take 64 bytes; expanded there are 49, which need 100.
    Put("expand", REG_EXPAND_SZ, Utf16("%PELM_TEST_FOLDER%/%UNSET_PELM%"));
    // Six bytes: a, NUL, b. Neither the NUL after b nor the one that ends the list is stored.
    Put("multi", REG_MULTI_SZ, Utf16("a", false) + QByteArray(2, '\0') + Utf16("b", false));
    Put("abc", REG_SZ, Utf16("abc", false));
    char16_t text[80] = {};
    uint32_t count = 0, type = 0;

    ASSERT_TRUE(options.QueryTypedValue("expand", text, &count, R::RRF_RT_REG_EXPAND_SZ, &type, sizeof text));
    const QString expanded = "/data/with/a/rather/long/folder/name/%UNSET_PELM%";
    EXPECT_EQ(QString::fromUtf16(text), expanded);
    EXPECT_EQ(count, (expanded.size() + 1) * 2);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    // The stored 31 characters fit; expanded, they do not.
    EXPECT_FALSE(options.QueryTypedValue("expand", text, &count, R::RRF_RT_REG_EXPAND_SZ, &type, 32 * 2));
    EXPECT_EQ(options.LastError(), ERROR_MORE_DATA);
    EXPECT_EQ(count, (expanded.size() + 1) * 2);
    ASSERT_TRUE(
        options.QueryTypedValue("expand", text, &count, R::RRF_RT_REG_EXPAND_SZ | R::RRF_NOEXPAND, &type, 32 * 2));
    EXPECT_EQ(QString::fromUtf16(text), "%PELM_TEST_FOLDER%/%UNSET_PELM%");
    ASSERT_TRUE(options.QueryTypedValue("multi", text, &count, R::RRF_RT_REG_MULTI_SZ, &type, sizeof text));
    // The query supplies both missing NULs, making five characters or ten bytes.
    EXPECT_EQ(count, 10u); // a NUL b NUL NUL
    EXPECT_EQ(text[3], 0);
    EXPECT_EQ(text[4], 0);

    // No room for the missing NUL: more data, with the size it needs.
    EXPECT_FALSE(options.QueryTypedValue("abc", text, &count, R::RRF_RT_REG_SZ, &type, 6));
    EXPECT_EQ(options.LastError(), ERROR_MORE_DATA);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(type, REG_SZ);

    // A buffer too small gets nothing and learns the size it needs; so does a query without a buffer.
    Put("Name", REG_DWORD, QByteArray("\7\0\0\0", 4));
    uint8_t small[2] = { 0xEE, 0xEE };
    // Names match without regard to case: Name is found as NAME and as name.
    EXPECT_FALSE(options.QueryTypedValue("NAME", small, &count, R::RRF_RT_ANY, &type, sizeof small));
    EXPECT_EQ(options.LastError(), ERROR_MORE_DATA);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(small[0], 0xEE);
    EXPECT_TRUE(options.QueryTypedValue("name", nullptr, &count, R::RRF_RT_ANY, &type, 0));
    EXPECT_EQ(count, 4u);

    // A refused type is reported with the stored type and size.
    const std::vector<std::tuple<const char*, uint32_t, int32_t, uint32_t, uint32_t>> failures = {
        { "abc", 0, ERROR_INVALID_PARAMETER, 0, REG_NONE },                // no type accepted
        { "abc", R::RRF_RT_REG_DWORD, ERROR_UNSUPPORTED_TYPE, 8, REG_SZ }, // refused, whatever its size
        { "multi", R::RRF_RT_REG_SZ, ERROR_UNSUPPORTED_TYPE, 10, REG_MULTI_SZ },
        { "missing", R::RRF_RT_ANY, ERROR_FILE_NOT_FOUND, 0, REG_NONE },
    };
    for (const auto& [name, mask, error, size, stored] : failures) {
        std::memset(text, 0x55, sizeof text);
        // 77 is neither a size nor a type expected below, so the zeros of the failing rows must
        // really have been written.
        count = type = 77;
        EXPECT_FALSE(options.QueryTypedValue(name, text, &count, mask | R::RRF_ZEROONFAILURE, &type, 8)) << name;
        EXPECT_EQ(options.LastError(), error) << name;
        EXPECT_EQ(count, size) << name;
        EXPECT_EQ(type, stored) << name;
        EXPECT_EQ(text[0], 0) << name; // zeroed on failure
        EXPECT_EQ(text[3], 0) << name;
        // Eight bytes are four characters, so the fifth must keep its 0x55 filler.
        EXPECT_EQ(text[4], 0x5555) << name; // but only within the buffer size
    }
    // Count and type are optional; a caller that needs neither may pass null.
    EXPECT_TRUE(options.QueryTypedValue("abc", text, nullptr, R::RRF_RT_ANY, nullptr, sizeof text));
}

TEST_F(OptionsStore, EveryTypeSurvivesTheFile)
{
    const QByteArray qword("\1\2\3\4\5\6\7\x80", 8);
    ASSERT_TRUE(options.WriteInteger("0", -17));
    ASSERT_TRUE(options.WriteBool("1010", true));
    ASSERT_TRUE(options.WriteFloat("43", 0.1));
    // Backslashes, quotes, a line break and Polish letters are what a text file has to escape or
    // encode, so they would be the first to be damaged.
    ASSERT_TRUE(options.WriteString("12", "C:\\Dane \"ąę\"\r\n"));
    Put("expand", REG_EXPAND_SZ, Utf16("%HOME%"));
    Put("qword", REG_QWORD, qword);
    options.CloseKey(); // saves

    // A second store reads the same path, so the values below come from the file and not from the
    // memory of the first. The key is opened without creating it, which also proves that it was
    // saved.
    TRegistryStore reread(store.FilePath());
    R again;
    again.SetRootKey(TRegKey{ &reread, QString() });
    ASSERT_TRUE(again.OpenKey(Key, false));
    EXPECT_EQ(again.ReadIntegerDef("0", 0), -17);
    EXPECT_TRUE(again.ReadBoolDef("1010", false));
    // Exact equality is right for 0.1, because the eight bytes are stored and not a decimal text.
    EXPECT_EQ(again.ReadFloatDef("43", 0), 0.1);
    EXPECT_EQ(again.ReadStringDef("12", ""), "C:\\Dane \"ąę\"\r\n");
    EXPECT_EQ(again.ReadStringDef("expand", ""), "%HOME%");
    std::array<uint8_t, 8> bytes{};
    ASSERT_TRUE(again.TryReadFloat("qword", bytes));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 8), qword);
    EXPECT_TRUE(reread.TakeWarnings().empty());
}

TEST_F(OptionsStore, WithNoKeyOpenReadsTheRoot)
{
    // The empty path puts the value in the root itself. With no key open, reads fall back to the
    // root key, and the bytes 5, 0, 0, 0 are read low byte first as 5.
    ASSERT_TRUE(store.Change([](TRegistryHive& hive) {
        return hive.SetValue(QString(), "r", TRegistryValue{ REG_DWORD, QByteArray("\5\0\0\0", 4) });
    }));
    options.CloseKey();
    EXPECT_EQ(options.CurrentHKey(), options.RootKey());
    EXPECT_EQ(options.ReadIntegerDef("r", 0), 5);
}
