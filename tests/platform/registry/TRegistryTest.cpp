#include "platform/registry/TRegistry.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryStore.h"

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
    EXPECT_FALSE(store.KeyExists("Software\\PELM\\PELM-VUSK\\GaugeData"));
    EXPECT_FALSE(reg.DeleteKey("GaugeData"));
    EXPECT_EQ(reg.LastError(), ERROR_FILE_NOT_FOUND);
    reg.CloseKey();
    EXPECT_FALSE(reg.CurrentKey());
    EXPECT_TRUE(reg.DeleteKey("Software\\PELM")); // with everything below it
    EXPECT_FALSE(store.KeyExists("Software\\PELM\\PELM-VUSK"));
    EXPECT_TRUE(store.KeyExists("Software"));
}
