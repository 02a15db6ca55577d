/*
 * Checks how a registry hive is turned into text and back. Parse and Format are tested as a pair
 * that must lose nothing, then Parse is fed cut, damaged and random text that it must refuse with
 * an error message, and last Readable must gather the values from the sound lines of such text.
 * Expected values are built as raw bytes with Val and Utf16z, so a comparison covers the type and
 * the exact data. The tests share nothing but constants; each makes its own hive.
 */
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryTypes.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Registry;

namespace {

// Data with zero bytes in it must come as a QByteArray with an explicit length: one built from a
// bare literal ends at the first NUL, so "\3\0\0\0" would shrink from four bytes to one.
TRegistryValue Val(uint32_t type, QByteArray data)
{
    return TRegistryValue{ type, std::move(data) };
}

// Copies the UTF-16 units of the text in the machine's byte order and adds a two-byte terminator.
// size() counts 16-bit units, hence the factor 2: "ab" gives 4 + 2 = 6 bytes, and an empty string
// gives the terminator alone.
QByteArray Utf16z(const QString& text)
{
    QByteArray data(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return data + QByteArray(2, '\0');
}

// Has to be exactly what Format writes, blank lines and order of values included, since one test
// compares the two byte for byte. A dword is written as a number, highest digit first, while hex
// lists the bytes as they are stored. Backslashes and quotes inside a string are escaped with a
// backslash.
const QByteArray Fixture = "PELM-VUSK Registry 1\n"
                           "\n"
                           "[HKEY_CURRENT_USER\\Software\\PELM\\PELM-VUSK]\n"
                           "\"0\"=dword:00000003\n"
                           "\"12\"=\"C:\\\\Dane \\\"PELM\\\"\"\n"
                           "\"28\"=hex:00,00,00,00,00,00,04,40\n"
                           "\n"
                           ";END\n";

} // namespace

TEST(RegistryFile, ReadsTheFormatItWrites)
{
    TRegistryHive hive;
    QString error;
    ASSERT_TRUE(RegistryFile::Parse(Fixture, hive, error)) << error.toStdString();
    const QString key = QStringLiteral("Software\\PELM\\PELM-VUSK");
    // The number 00000003 is held lowest byte first, as 03 00 00 00.
    EXPECT_EQ(*hive.Value(key, "0"), Val(REG_DWORD, QByteArray("\3\0\0\0", 4)));
    EXPECT_EQ(*hive.Value(key, "12"), Val(REG_SZ, Utf16z(QStringLiteral("C:\\Dane \"PELM\""))));
    EXPECT_EQ(*hive.Value(key, "28"), Val(REG_BINARY, QByteArray("\0\0\0\0\0\0\4\x40", 8)));
    EXPECT_TRUE(hive.KeyExists(QStringLiteral("software\\pelm"))); // parents exist, names ignore case
    // Parsing alone would not show a change in blank lines, escapes or the order of values;
    // writing the hive out again does.
    EXPECT_EQ(RegistryFile::Format(hive), Fixture);
}

// Sends one hive through Format and Parse. Many cases hold data that does not suit their type:
// strings without a terminator, with an odd number of bytes or half a surrogate pair, and a dword
// of two bytes. Such data must come back with its type and length unchanged, neither repaired nor
// padded.
TEST(RegistryFile, EveryTypeAndOddDataComeBackByteForByte)
{
    TRegistryHive hive;
    hive.CreateKey(QStringLiteral("Software\\PELM\\PELM-VUSK\\GaugeData"));
    // Neither of these two keys gets a value of its own, so the text has to carry empty keys too.
    // This name also ends in the bracket that closes a key line, which the reader must not take
    // for the end of the name.
    hive.CreateKey(QStringLiteral("Empty key]"));
    const QString key = QStringLiteral("Software\\PELM\\PELM-VUSK");
    // clang-format off
    const std::vector<std::pair<QString, TRegistryValue>> values = {
        {"sz", Val(REG_SZ, Utf16z(QStringLiteral("Zażółć \"gęślą\" \\ jaźń")))},
        {"empty sz", Val(REG_SZ, Utf16z(QString()))},
        {"sz without NUL", Val(REG_SZ, QByteArray("a\0b\0", 4))},
        {"sz odd", Val(REG_SZ, QByteArray("a\0b", 3))},
        {"sz with line break", Val(REG_SZ, Utf16z(QStringLiteral("a\r\nb")))},
        {"sz lone surrogate", Val(REG_SZ, QByteArray("\x00\xD8\0\0", 4))},
        {"expand", Val(REG_EXPAND_SZ, Utf16z(QStringLiteral("%HOME%/x")))},
        {"dword", Val(REG_DWORD, QByteArray("\xFF\xFF\xFF\x7F", 4))},
        {"short dword", Val(REG_DWORD, QByteArray("\1\2", 2))},
        {"qword", Val(REG_QWORD, QByteArray("\1\2\3\4\5\6\7\x80", 8))},
        {"binary", Val(REG_BINARY, QByteArray(24, '\xA5'))},
        {"empty binary", Val(REG_BINARY, QByteArray())},
        {"multi", Val(REG_MULTI_SZ, QByteArray("a\0\0\0b\0\0\0\0\0", 10))},
        {"none", Val(REG_NONE, QByteArray("x", 1))},
        {"odd type", Val(0x12345678, QByteArray("\0", 1))},
        {"quote \" and \\ in name", Val(REG_DWORD, QByteArray(4, '\0'))},
        {"", Val(REG_SZ, Utf16z(QStringLiteral("default value")))},
    };
    // clang-format on
    for (const auto& [name, value] : values)
        ASSERT_TRUE(hive.SetValue(key, name, value)) << name.toStdString();
    // An empty path stands for the root itself, which can hold values like any other key.
    hive.SetValue(QString(), QStringLiteral("at the root"), Val(REG_DWORD, QByteArray(4, '\1')));

    TRegistryHive back;
    QString error;
    ASSERT_TRUE(RegistryFile::Parse(RegistryFile::Format(hive), back, error)) << error.toStdString();
    // Comparing whole hives also covers the empty keys and the value at the root, which the loop
    // below does not visit. The loop is there to name the value that differs.
    EXPECT_TRUE(back == hive);
    for (const auto& [name, value] : values)
        EXPECT_EQ(*back.Value(key, name), value) << name.toStdString();
}

TEST(RegistryFile, EveryCutOfAFileIsRefused)
{
    // Runs from the empty text up to the whole text without its last line break, so even a file
    // that ends in ";END" with no line break after it counts as cut.
    for (qsizetype length = 0; length < Fixture.size(); ++length) {
        TRegistryHive hive;
        QString error;
        EXPECT_FALSE(RegistryFile::Parse(Fixture.left(length), hive, error)) << length;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(RegistryFile, DamagedFilesAreRefusedAndLeaveTheHiveAlone)
{
    const QByteArray head = "PELM-VUSK Registry 1\n[HKEY_CURRENT_USER\\K]\n";
    const QByteArray end = ";END\n";
    // Most cases set one bad line between a sound head and end, so that line alone can cause the
    // refusal. Limits are tried from both sides: a dword takes eight hex digits, so seven and nine
    // both fail. The duplicates differ only in case, because names ignore it. The NUL case passes
    // its length, 9, or the literal would end at the zero byte.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        { "empty file", "" },
        { "no header", "[HKEY_CURRENT_USER\\K]\n;END\n" },
        { "NUL byte", head + QByteArray("\"a\"=\"x\0\"\n", 9) + end },
        { "not UTF-8", head + "\"a\"=\"\xC3\x28\"\n" + end },
        { "text after the end", head + end + "\"a\"=dword:00000001\n" },
        { "dword too short", head + "\"a\"=dword:0000001\n" + end },
        { "dword too long", head + "\"a\"=dword:000000001\n" + end },
        { "dword not hex", head + "\"a\"=dword:0000000g\n" + end },
        { "hex byte of one digit", head + "\"a\"=hex:1,02\n" + end },
        { "hex without comma", head + "\"a\"=hex:0102\n" + end },
        { "hex trailing comma", head + "\"a\"=hex:01,\n" + end },
        { "hex type not hex", head + "\"a\"=hex(zz):01\n" + end },
        { "hex type too long", head + "\"a\"=hex(123456789):01\n" + end },
        { "unknown data", head + "\"a\"=qword:1\n" + end },
        { "string not closed", head + "\"a\"=\"abc\n" + end },
        { "text after string", head + "\"a\"=\"abc\"x\n" + end },
        { "bad escape", head + "\"a\"=\"a\\nb\"\n" + end },
        { "empty quoted name", head + "\"\"=dword:00000001\n" + end },
        { "name not closed", head + "\"a=dword:00000001\n" + end },
        { "no equals sign", head + "\"a\" dword:00000001\n" + end },
        { "duplicate value", head + "\"Abc\"=dword:00000001\n\"aBC\"=dword:00000002\n" + end },
        { "duplicate key", head + "[HKEY_CURRENT_USER\\k]\n" + end },
        { "value outside a key", "PELM-VUSK Registry 1\n\"a\"=dword:00000001\n" + end },
        { "other root", "PELM-VUSK Registry 1\n[HKEY_LOCAL_MACHINE\\K]\n" + end },
        { "key not closed", "PELM-VUSK Registry 1\n[HKEY_CURRENT_USER\\K\n" + end },
        { "empty key segment", "PELM-VUSK Registry 1\n[HKEY_CURRENT_USER\\K\\\\L]\n" + end },
        { "stray line", head + "hello\n" + end },
    };
    for (const auto& [what, text] : cases) {
        TRegistryHive hive;
        // Put in before parsing, this key would vanish if Parse cleared or replaced the hive
        // before it had accepted the whole text.
        hive.CreateKey(QStringLiteral("Kept"));
        QString error;
        EXPECT_FALSE(RegistryFile::Parse(text, hive, error)) << what;
        EXPECT_FALSE(error.isEmpty()) << what;
        EXPECT_TRUE(hive.KeyExists(QStringLiteral("Kept"))) << what;
    }
}

TEST(RegistryFile, RandomGarbageNeverParses)
{
    // The fixed seed gives the same 200 inputs, each 1 to 399 bytes long, on every run, so a
    // failure can be repeated.
    QRandomGenerator random(1234);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(random.bounded(1, 400), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random.bounded(256));
        TRegistryHive hive;
        QString error;
        EXPECT_FALSE(RegistryFile::Parse(bytes, hive, error));
    }
}

// Readable works line by line where Parse gives up. A bad value line costs only itself, and a line
// cut short is dropped. A bad key line also costs the values below it, up to the next good key
// line, since their key is unknown: "b" must turn up neither under K nor under L.
TEST(RegistryFile, ADamagedFileStillTellsTheValuesItsReadableLinesHold)
{
    const QByteArray head = "PELM-VUSK Registry 1\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000011\n";
    // The digits after dword: are hexadecimal, so 00000011 is 17, stored as 11 00 00 00.
    const TRegistryValue seventeen = Val(REG_DWORD, QByteArray("\x11\0\0\0", 4));
    struct Case {
        const char* what;
        QByteArray text;
        // The values read, by key and name; every other is missing.
        std::vector<std::pair<QString, QString>> read;
    };
    const Case cases[] = {
        { "a bad line before the end", head + "\"b\"=dword:0000000x\n\"c\"=\"x\"\n\n;END\n",
            { { "K", "a" }, { "K", "c" } } },
        { "cut short", head + "\"b\"=dword:0000", { { "K", "a" } } },
        { "binary data", head + QByteArray("\"b\"=dword:0000\0\x01\n", 17) + "\"c\"=\"x\"\r\n;END\n",
            { { "K", "a" }, { "K", "c" } } },
        { "values below a bad key line",
            head
                + "[HKEY_CURRENT_USER\\L\n\"b\"=dword:00000001\n[HKEY_CURRENT_USER\\M]\n"
                  "\"c\"=dword:00000001\n;END\n",
            { { "K", "a" }, { "M", "c" } } },
        { "a value named twice", head + "\"A\"=dword:00000001\n;END\n", { { "K", "a" } } },
        { "a value outside any key", "PELM-VUSK Registry 1\n\"a\"=dword:00000011\n;END\n", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRegistryHive hive = RegistryFile::Readable(c.text);
        // Asks for all nine pairs of key and name, so a value filed under the wrong key is caught
        // as well as a missing one.
        for (const QString name : { "a", "b", "c" })
            for (const QString key : { "K", "L", "M" }) {
                const bool read = std::find(c.read.begin(), c.read.end(), std::pair{ key, name }) != c.read.end();
                EXPECT_EQ(hive.Value(key, name) != nullptr, read) << key.toStdString() << ' ' << name.toStdString();
            }
        // The last case reads nothing, so there Value gives null and must not be dereferenced. In
        // the case of the value named twice, this check shows that the first one wins: 17 stays
        // and the later 1 is ignored.
        if (!c.read.empty()) {
            EXPECT_EQ(*hive.Value("K", "a"), seventeen);
        }
    }
}
