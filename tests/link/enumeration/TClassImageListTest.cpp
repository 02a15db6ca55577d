/*
 * Checks that device setup classes find their icons and that a failed load does no damage. The
 * list calls its loader once when it is constructed and once for each Update, and a scripted
 * loader makes chosen calls fail. Index and picture belong together: GetClassImageIndex gives the
 * position that Image expects, or -1.
 */
#include "link/TClassImageList.h"
#include "platform/devices/DeviceSetupClass.h"

#include <gtest/gtest.h>

#include <deque>

using DeviceClass::TClassImageList;

namespace {

// A loader that answers from a script: true loads the embedded pictures,
// false fails.
TClassImageList::TLoader Scripted(std::deque<bool>& script)
{
    // The script is held by reference and has to outlive the list. Each call uses up one answer,
    // and an exhausted script counts as a failure.
    return [&script]() -> std::unique_ptr<TDeviceClassImages> {
        const bool ok = !script.empty() && script.front();
        if (!script.empty())
            script.pop_front();
        return ok ? TDeviceClassImages::Load() : nullptr;
    };
}

} // namespace

TEST(TClassImageList, EveryClassHasItsOwnIcon)
{
    const TClassImageList list;
    ASSERT_NE(list.ImageList(), nullptr);
    QList<int> seen;
    for (const DeviceSetupClass::TSetupClass& setupClass : DeviceSetupClass::All()) {
        SCOPED_TRACE(setupClass.Name.toStdString());
        const int index = list.GetClassImageIndex(setupClass.Guid);
        ASSERT_GE(index, 0);
        EXPECT_FALSE(seen.contains(index));
        seen << index;
        const QImage image = list.ImageList()->Image(index);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_TRUE(image.hasAlphaChannel());
    }
    // With the indexes distinct, equal counts mean that no picture is left without a class.
    EXPECT_EQ(list.ImageList()->Count(), seen.size());
    // The WLAN entries of the port menu carry the network adapters' class.
    EXPECT_GE(list.GetClassImageIndex(QUuid::fromString(QStringLiteral("{4D36E972-E325-11CE-BFC1-08002BE10318}"))), 0);

    EXPECT_EQ(list.GetClassImageIndex(QUuid::fromString(QStringLiteral("{00001101-0000-1000-8000-00805F9B34FB}"))), -1);
    EXPECT_EQ(list.GetClassImageIndex(QUuid()), -1);
    EXPECT_TRUE(list.ImageList()->Image(-1).isNull());
    // Valid positions run from 0 to Count() - 1, so Count() itself already gives a null image.
    EXPECT_TRUE(list.ImageList()->Image(list.ImageList()->Count()).isNull());
}

TEST(TClassImageList, FailedLoadKeepsThePreviousList)
{
    const QUuid ports = DeviceSetupClass::GuidOf(DeviceSetupClass::Ports);

    // The constructor takes the first answer and the two Updates take the others.
    std::deque<bool> script{ false, true, false };
    TClassImageList list(Scripted(script));
    EXPECT_EQ(list.ImageList(), nullptr);
    EXPECT_EQ(list.GetClassImageIndex(ports), -1);

    list.Update();
    const TDeviceClassImages* loaded = list.ImageList();
    ASSERT_NE(loaded, nullptr);
    const int index = list.GetClassImageIndex(ports);
    EXPECT_GE(index, 0);

    list.Update(); // fails
    // The same object has to remain, not an equal copy, so a pointer obtained earlier stays
    // usable.
    EXPECT_EQ(list.ImageList(), loaded);
    EXPECT_EQ(list.GetClassImageIndex(ports), index);
    EXPECT_FALSE(list.ImageList()->Image(index).isNull());

    // A list given an empty loader can still be constructed and queried; it simply finds no icon.
    TClassImageList withoutLoader{ TClassImageList::TLoader() };
    EXPECT_EQ(withoutLoader.GetClassImageIndex(ports), -1);
}
