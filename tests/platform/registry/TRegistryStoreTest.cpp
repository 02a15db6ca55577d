/*
 * Tests the store that keeps a registry hive in a file: loading, saving, setting damaged files
 * aside and sharing one file between several stores. Each test gets a fresh temporary folder from
 * the fixture, changes the hive through SetDword and saves it with Flush. A second store or the
 * raw bytes then show what reached the disk. TakeWarnings empties the list it returns, so the
 * place of each call within a test matters.
 */
#include "platform/registry/TRegistryStore.h"
#include "platform/registry/RegistryTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace Registry;

namespace {

const QString Key = QStringLiteral("Software\\PELM\\PELM-VUSK");

class RegistryStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir must stay above folder and
    // folder above path. Neither folder below dir is created here: a test makes them itself or
    // leaves that to the store.
    QString folder = dir.path() + QStringLiteral("/config/PELM");
    QString path = folder + QStringLiteral("/PELM-VUSK.reg");

    // Creates the key first, so it works on an empty hive too. A failed ASSERT_TRUE leaves only
    // this function, not the test that called it.
    static void SetDword(TRegistryStore& store, const QString& name, uint32_t value)
    {
        const TRegistryValue dword{ REG_DWORD, QByteArray(reinterpret_cast<const char*>(&value), 4) };
        // The lambda holds copies of the name and the value, so it does not depend on the locals
        // of this function once SetDword has returned.
        ASSERT_TRUE(store.Change([name, dword](TRegistryHive& hive) {
            hive.CreateKey(Key);
            return hive.SetValue(Key, name, dword);
        }));
    }

    // A missing value is recorded as a failure before 0 is returned, so a test that expects 0
    // cannot pass by accident.
    static uint32_t Dword(TRegistryStore& store, const QString& name)
    {
        const TRegistryValue* value = store.Hive().Value(Key, name);
        EXPECT_TRUE(value && value->Type == REG_DWORD && value->Data.size() == 4) << name.toStdString();
        return value ? qFromLittleEndian<quint32>(value->Data.constData()) : 0;
    }

    // Goes past the store and replaces the content in place, as a foreign program would. The bytes
    // are on disk once the function returns, because the QFile closes when it goes out of scope.
    void WriteFile(const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The marker keeps a file that cannot be opened apart from one that is empty.
    QByteArray ReadFile(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QByteArray GoodFile()
    {
        {
            // There is no Flush here: the block ends the store's life, and the read after it
            // relies on the pending change having been written by then.
            TRegistryStore store(path);
            SetDword(store, "1010", 1);
        }
        return ReadFile(path);
    }
};

} // namespace

TEST_F(RegistryStore, MissingFolderGivesDefaultsSilentlyAndIsCreatedOnSave)
{
    TRegistryStore store(path);
    EXPECT_FALSE(store.Hive().KeyExists(Key));
    // A file that does not exist yet is the normal first start and must not raise a warning.
    EXPECT_TRUE(store.TakeWarnings().empty());
    SetDword(store, "0", 17);
    ASSERT_EQ(store.Flush(), ERROR_SUCCESS);

    TRegistryStore again(path);
    EXPECT_EQ(Dword(again, "0"), 17u);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask strips the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the file and its lock file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        QStringList({ QStringLiteral("PELM-VUSK.reg"), QStringLiteral("PELM-VUSK.reg.lock") }));
}

TEST_F(RegistryStore, AFileOfEarlierBuildsReadsAndIsWrittenBackByteForByte)
{
    // A path that begins with a colon names a Qt resource built into the program, which QFile
    // opens like a file on disk.
    const QByteArray earlier = ReadFile(QStringLiteral(":/registry/PELM-VUSK.reg"));
    WriteFile(earlier);
    TRegistryStore store(path);
    auto text = [](const QString& value) { return TRegistryValue::FromString(value); };
    // clang-format off
    const std::vector<std::tuple<QString, QString, TRegistryValue>> values = {
        {Key, "0", {REG_DWORD, QByteArray("\3\0\0\0", 4)}},
        {Key, "12", text(QStringLiteral("/home/jan/Dokumenty/PELM \"VUSK\" \\ dane"))},
        {Key, "30", text(QStringLiteral("Zażółć gęślą jaźń"))},
        {Key, "28", {REG_BINARY, QByteArray("\x66\x66\x66\x66\x66\x66\x2d\x40", 8)}},
        {Key, "w00101", {REG_QWORD, QByteArray("\1\2\3\4\5\6\7\x80", 8)}},
        {Key, "expand", {REG_EXPAND_SZ, QByteArray("%\0H\0O\0M\0E\0%\0/\0x\0\0\0", 18)}},
        {Key, "sz odd", {REG_SZ, QByteArray("a\0b", 3)}},
        {Key, "short dword", {REG_DWORD, QByteArray("\1\2", 2)}},
        {Key, "odd type", {0x12345678, QByteArray(1, '\0')}},
        {Key, "empty binary", {REG_BINARY, QByteArray()}},
        {Key, "quote \" and \\ in name", {REG_DWORD, QByteArray(4, '\0')}},
        {Key, "", text(QStringLiteral("default value"))},
        {Key + "\\GaugeData", "G000", {REG_BINARY, QByteArray(24, '\x11')}},
        {QString(), "at the root", {REG_DWORD, QByteArray(4, '\1')}},
    };
    // clang-format on
    for (const auto& [key, name, value] : values) {
        const TRegistryValue* stored = store.Hive().Value(key, name);
        ASSERT_TRUE(stored) << name.toStdString();
        EXPECT_EQ(*stored, value) << name.toStdString();
    }
    EXPECT_TRUE(store.Hive().KeyExists("Empty key]"));
    EXPECT_TRUE(store.TakeWarnings().empty());

    SetDword(store, "0", 3); // as it was: the file is written again
    ASSERT_EQ(store.Flush(), ERROR_SUCCESS);
    // Equal bytes also prove that order, spelling and escapes survive, which the checks of single
    // values cannot show.
    EXPECT_EQ(ReadFile(path), earlier);
}

TEST_F(RegistryStore, DamagedFileGivesDefaultsOneWarningAndIsKeptAside)
{
    const QByteArray good = GoodFile();
    // A fixed pattern instead of random bytes. As 37 is odd, the first 256 bytes take every byte
    // value once, zero included.
    QByteArray garbage(300, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(i * 37 + 11);
    struct Damage {
        const char* what;
        QByteArray damaged;
        // Whether the warning still tells the file's one value.
        bool valueRead;
    };
    // Cutting six bytes removes ";END", its line break and the empty line before it, so the value
    // line stays whole and can still be told. In the wrong type case the x spoils the only value
    // line, so nothing is left to tell. QByteArray(good) makes a copy because replace works in
    // place.
    const std::vector<Damage> damages = {
        { "truncated", good.left(good.size() - 6), true },
        { "binary garbage", garbage, false },
        { "wrong type", QByteArray(good).replace("dword:00000001", "dword:0000000x"), false },
        { "duplicate key", QByteArray(good).replace(";END", "[HKEY_CURRENT_USER\\Software\\PELM\\PELM-VUSK]\n;END"),
            true },
    };
    int backups = 0;
    for (const auto& [what, damaged, valueRead] : damages) {
        SCOPED_TRACE(what);
        WriteFile(damaged);
        TRegistryStore store(path);
        EXPECT_FALSE(store.Hive().KeyExists(Key)); // the defaults
        const std::vector<TRegistryWarning> warnings = store.TakeWarnings();
        EXPECT_TRUE(store.TakeWarnings().empty()); // once
        // Earlier backups are never overwritten: each damage gets its own.
        const QString backup = path + ".damaged" + (backups ? QStringLiteral("-%1").arg(backups + 1) : QString());
        // Raised only after the name is built, so the expected names run .damaged, .damaged-2,
        // .damaged-3: in the second round backups is 1 and the suffix is 1 + 1.
        ++backups;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].Kind, TRegistryWarning::rwDamaged);
        EXPECT_EQ(warnings[0].Path, path);
        EXPECT_EQ(warnings[0].KeptAs, backup);
        const TRegistryValue* read = warnings[0].Readable.Value(Key, "1010");
        EXPECT_EQ(read != nullptr, valueRead);
        if (read) {
            EXPECT_EQ(qFromLittleEndian<quint32>(read->Data.constData()), 1u);
        }
        EXPECT_EQ(ReadFile(backup), damaged);
        SetDword(store, "0", 3);
        EXPECT_EQ(store.Flush(), ERROR_SUCCESS);
        // Read a second time because the save in between writes a new file at path, which must not
        // reach the copy kept aside.
        EXPECT_EQ(ReadFile(backup), damaged);
        EXPECT_TRUE(store.TakeWarnings().empty());
    }
    // One backup for each damage: neither the saves nor the second look at the warnings may have
    // added another.
    EXPECT_EQ(QDir(folder).entryList({ "*.damaged*" }).size(), static_cast<int>(damages.size()));
}

TEST_F(RegistryStore, UnreadableFileGivesDefaultsAndAWarning)
{
    // A folder in the file's place cannot be read, whoever runs the test.
    QDir().mkpath(path);
    TRegistryStore store(path);
    EXPECT_FALSE(store.Hive().KeyExists(Key));
    EXPECT_FALSE(store.TakeWarnings().empty());
    // The folder was moved aside as it was, which frees the path for the save below.
    EXPECT_TRUE(QFileInfo(path + ".damaged").isDir());
    SetDword(store, "0", 3);
    EXPECT_EQ(store.Flush(), ERROR_SUCCESS);
}

TEST_F(RegistryStore, DamageWhileRunningKeepsTheValuesSeenAndSavesThemAgain)
{
    TRegistryStore store(path);
    SetDword(store, "0", 3);
    ASSERT_EQ(store.Flush(), ERROR_SUCCESS);
    // Cut in the middle of a key line, so the file on disk no longer holds any value.
    WriteFile("PELM-VUSK Registry 1\n[HKEY_CURR");
    // The running store has noticed the damage, as the warning below shows, yet it answers with
    // what it read before instead of going back to the defaults.
    EXPECT_EQ(Dword(store, "0"), 3u);
    EXPECT_FALSE(store.TakeWarnings().empty());
    SetDword(store, "1", 4);
    ASSERT_EQ(store.Flush(), ERROR_SUCCESS);
    // Both values must be in the file: the new one, and the old one that by then existed only in
    // the memory of the first store.
    TRegistryStore again(path);
    EXPECT_EQ(Dword(again, "0"), 3u);
    EXPECT_EQ(Dword(again, "1"), 4u);
}

TEST_F(RegistryStore, ChangesOfAnotherWriterAreSeenAndKept)
{
    TRegistryStore first(path);
    TRegistryStore second(path);
    SetDword(first, "33", 0);
    ASSERT_EQ(first.Flush(), ERROR_SUCCESS);
    EXPECT_EQ(Dword(second, "33"), 0u); // a second copy sees the first one's value
    SetDword(second, "33", 1);
    SetDword(first, "0", 17); // not yet saved while the other one saves
    ASSERT_EQ(second.Flush(), ERROR_SUCCESS);
    // The first store takes in what the second one saved while its own unsaved change to "0" stays
    // in place. Its flush must then add that change without putting "33" back to 0.
    EXPECT_EQ(Dword(first, "33"), 1u);
    EXPECT_EQ(Dword(first, "0"), 17u);
    ASSERT_EQ(first.Flush(), ERROR_SUCCESS);
    ASSERT_TRUE(second.Change([](TRegistryHive& hive) { return hive.DeleteTree(Key); }));
    ASSERT_EQ(second.Flush(), ERROR_SUCCESS);
    // A deletion by another writer counts as a change like any other: the first store must not
    // bring the key back from memory, as it does when the file is damaged.
    EXPECT_FALSE(first.Hive().KeyExists(Key));
}

// Each thread has a store of its own, so the threads meet only at the file. The value w * 1000 + i
// differs for each of the 160 names, W2_7 being 2007, so a value saved under the wrong name would
// be seen.
TEST_F(RegistryStore, ConcurrentWritersLoseNeitherTheFileNorAValue)
{
    constexpr int writers = 4, values = 40;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([this, w] {
            TRegistryStore store(path);
            for (int i = 0; i < values; ++i) {
                SetDword(store, QStringLiteral("W%1_%2").arg(w).arg(i), static_cast<uint32_t>(w * 1000 + i));
                // Flushing every third time makes most saves carry several changes at once. The
                // last i, 39, is a multiple of 3, so each thread ends with everything saved.
                if (i % 3 == 0) {
                    EXPECT_EQ(store.Flush(), ERROR_SUCCESS);
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    TRegistryStore store(path);
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < values; ++i)
            EXPECT_EQ(Dword(store, QStringLiteral("W%1_%2").arg(w).arg(i)), static_cast<uint32_t>(w * 1000 + i));
    EXPECT_TRUE(store.TakeWarnings().empty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        QStringList({ QStringLiteral("PELM-VUSK.reg"), QStringLiteral("PELM-VUSK.reg.lock") }));
}

TEST_F(RegistryStore, ChangesReachTheFileOnceTheEventLoopRuns)
{
    TRegistryStore store(path);
    SetDword(store, "33", 1);
    // Change alone does not write: the save waits for the event loop.
    EXPECT_FALSE(QFile::exists(path));
    QCoreApplication::processEvents();
    // Opened while the first store is still alive, so the value must come from the save in the
    // event loop and not from the end of that store.
    TRegistryStore other(path);
    EXPECT_EQ(Dword(other, "33"), 1u);
}
