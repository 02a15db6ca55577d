/*
 * Tests the interface that opens keys and reads or changes values in a store's hive by path. A
 * TRegistry starts from a root key and has at most one key open, and relative paths start at the
 * open key. Changes show in store.Hive() at once, while the file follows with Flush. After each
 * refusal LastError must tell the reason.
 */
#include "platform/registry/TRegistry.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Registry;

TEST(TRegistry, OpensCreatesAndDeletesKeysRelativeToTheOpenOne)
{
    QTemporaryDir dir;
    TRegistryStore store(dir.filePath("PELM-VUSK.reg"));
    TRegistry reg;
    reg.SetRootKey(TRegKey{ &store, QString() });

    EXPECT_FALSE(reg.WriteInteger("0", 1)); // no key open
    EXPECT_EQ(reg.LastError(), ERROR_INVALID_HANDLE);
    // The second argument says whether a missing key may be created. With false, the call fails
    // and leaves the hive as it is.
    EXPECT_FALSE(reg.OpenKey("Software\\PELM\\PELM-VUSK", false));
    EXPECT_EQ(reg.LastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(reg.OpenKey("Software\\PELM\\PELM-VUSK", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\PELM\\PELM-VUSK");
    ASSERT_TRUE(reg.OpenKey("GaugeData", true)); // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\PELM\\PELM-VUSK\\GaugeData");
    const char record[24] = { 1, 2, 3 };
    EXPECT_TRUE(reg.WriteBinaryData("G000", record, sizeof record));
    ASSERT_TRUE(reg.OpenKey("\\Software\\PELM\\PELM-VUSK", false)); // absolute
    EXPECT_TRUE(reg.WriteBool("1010", true));
    EXPECT_EQ(reg.CurrentKey(), (TRegKey{ &store, "Software\\PELM\\PELM-VUSK" }));

    EXPECT_TRUE(reg.DeleteKey("GaugeData"));
    EXPECT_FALSE(store.Hive().KeyExists("Software\\PELM\\PELM-VUSK\\GaugeData"));
    EXPECT_FALSE(reg.DeleteKey("GaugeData"));
    EXPECT_EQ(reg.LastError(), ERROR_FILE_NOT_FOUND);
    reg.CloseKey();
    // With no key open, CurrentKey tests as false, and the path given to DeleteKey below starts at
    // the root again.
    EXPECT_FALSE(reg.CurrentKey());
    EXPECT_TRUE(reg.DeleteKey("Software\\PELM")); // with everything below it
    EXPECT_FALSE(store.Hive().KeyExists("Software\\PELM\\PELM-VUSK"));
    EXPECT_TRUE(store.Hive().KeyExists("Software"));
}

TEST(TRegistry, ValuesKeepTheirSpellingAndRefuseBadNamesAndDeletedKeys)
{
    QTemporaryDir dir;
    TRegistryStore store(dir.filePath("PELM-VUSK.reg"));
    TRegistry reg;
    reg.SetRootKey(TRegKey{ &store, QString() });
    const QString key = QStringLiteral("Software\\PELM\\PELM-VUSK");
    ASSERT_TRUE(reg.OpenKey(key, true));
    ASSERT_TRUE(reg.WriteInteger("Name", 7));
    // Stops the test if the value is missing, since the next line dereferences the pointer.
    ASSERT_TRUE(store.Hive().Value(key, "NAME"));
    EXPECT_EQ(store.Hive().Value(key, "name")->Data, QByteArray("\7\0\0\0", 4));
    EXPECT_FALSE(store.Hive().Value(key, "other"));
    EXPECT_FALSE(store.Hive().Value(key + "\\Missing", "name"));
    ASSERT_EQ(store.Flush(), ERROR_SUCCESS);
    QFile file(store.FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line, not a part of a longer one.
    EXPECT_TRUE(file.readAll().contains("\n\"Name\"=dword:00000007\n")); // spelt as written

    EXPECT_FALSE(reg.WriteInteger("bad\nname", 1));
    EXPECT_EQ(reg.LastError(), ERROR_INVALID_PARAMETER);
    // The literal stands for a\\b, which has an empty segment in the middle; even permission to
    // create does not make it valid.
    EXPECT_FALSE(reg.OpenKey("a\\\\b", true));
    EXPECT_EQ(reg.LastError(), ERROR_INVALID_PARAMETER);
    // A second TRegistry deletes the key while reg still has it open. The error differs from the
    // one for no open key.
    TRegistry other;
    other.SetRootKey(TRegKey{ &store, QString() });
    ASSERT_TRUE(other.DeleteKey(key));
    EXPECT_FALSE(reg.WriteInteger("x", 1)); // the open key is gone
    EXPECT_EQ(reg.LastError(), ERROR_KEY_DELETED);
}
