// Reading the configuration and network-list replies of a WLAN module.
#include "link/WlanReplies.h"

#include <gtest/gtest.h>

namespace {

TEST(WlanReplies, FieldsSplitAtCommasFromTheOffset)
{
    const struct {
        const char* reply;
        int max;
        std::vector<QByteArray> fields;
        // clang-format off
    } cases[] = {
        {"TCCONF:a,b", 0, {"a", "b"}},          // the byte after the word is skipped whatever it is
        {"TCCONF,", 0, {""}},                   // nothing after it: one empty field
        {"TCCONF,a,,b,", 0, {"a", "", "b", ""}},
        {"TCCONF,1,2,3,4", 2, {"1", "2"}},      // what follows the last field's comma is ignored
        {"TCCONF", 0, {}},                      // the offset lies beyond the reply
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(WlanReplies::Fields(QByteArray(c.reply), WlanReplies::FieldOffset, c.max), c.fields) << c.reply;
}

TEST(WlanReplies, IntegersOrTheDefault)
{
    const struct {
        const char* text;
        std::int32_t value;
        // clang-format off
    } cases[] = {
        {"0", 0}, {"-60", -60}, {"+7", 7}, {" 12", 12}, {"$1F", 31}, {"0x10", 16}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        // not integers
        {"", -5}, {"-", -5}, {"12a", -5}, {"1 ", -5}, {"2147483648", -5}, {"$", -5}, {"0x1FFFFFFFF", -5},
        {"99999999999999999999", -5},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(WlanReplies::ToInt(QByteArray(c.text), -5), c.value) << c.text;
}

TEST(WlanReplies, ConfigurationStoresTheFieldsItCarries)
{
    TMorvConnectConfig config;
    config.Text1 = "old1";
    config.Number = 42;

    // Two fields: the texts change, the rest stays.
    WlanReplies::TConfigRead read = WlanReplies::ReadConfig("TCCONF,old1,desc", config);
    EXPECT_EQ(read.Fields, 2);
    EXPECT_TRUE(read.TextChanged);
    EXPECT_EQ(config.Text2, "desc");
    EXPECT_EQ(config.Number, 42);

    // The same again changes no text.
    read = WlanReplies::ReadConfig("TCCONF,old1,desc", config);
    EXPECT_FALSE(read.TextChanged);

    // Nine fields: the first eight are stored, the ninth ignored; flags and
    // number that are no integers read as 0.
    read = WlanReplies::ReadConfig("TCCONF,t1,desc,k1,k2,k3,1,x,-9,extra", config);
    EXPECT_EQ(read.Fields, 8);
    EXPECT_TRUE(read.TextChanged);
    const TMorvConnectConfig expected{ "t1", "desc", TWLANKey("k1", "k2"), true, false, -9 };
    TMorvConnectConfig withoutThird = config;
    withoutThird.Key.Third.clear();
    EXPECT_EQ(withoutThird, expected);
    EXPECT_EQ(config.Key.Third, "k3");

    read = WlanReplies::ReadConfig("TCCONF,t1,desc,k1,k2,k3,0,0,abc", config);
    EXPECT_FALSE(config.Flag1);
    EXPECT_EQ(config.Number, 0);

    // A single field stores text 1 only.
    read = WlanReplies::ReadConfig("TCCONF,only", config);
    EXPECT_EQ(read.Fields, 1);
    EXPECT_EQ(config.Text1, "only");
    EXPECT_EQ(config.Text2, "desc");
}

TEST(WlanReplies, NetworkListTakesNameAndValuePairs)
{
    EXPECT_EQ(WlanReplies::ReadNetworkList("APLIST,home,-60,car"), std::vector<TWLANItem>({ TWLANItem("home", -60) }));
    EXPECT_EQ(WlanReplies::ReadNetworkList("APLIST,a,1,b,?,c,3"),
        std::vector<TWLANItem>({ TWLANItem("a", 1), TWLANItem("b", TWLANItem::NoValue), TWLANItem("c", 3) }));
    EXPECT_TRUE(WlanReplies::ReadNetworkList("APLIST,").empty());
    EXPECT_EQ(TWLANItem().Value, std::numeric_limits<std::int32_t>::min());
}

} // namespace
