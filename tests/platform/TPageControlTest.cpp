// The page control's tab row under a real click: the tab that shows as
// current is always the page shown.
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

struct PageRow {
    std::unique_ptr<TPageControl> control = std::make_unique<TPageControl>(nullptr);

    explicit PageRow(int Count)
    {
        for (int i = 0; i < Count; ++i) {
            auto* page = new TTabSheet(control.get());
            page->SetCaption(QStringLiteral("Page number %1").arg(i));
            page->SetPageControl(control.get());
        }
        control->resize(300, 120);
        control->show();
    }
    QTabBar& Row() const { return *control->TabBar(); }
    int Shown() const { return control->ActivePageIndex(); }
};

TEST(TPageControl, ARefusedChangeKeepsTheCurrentTab)
{
    PageRow row(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.control.get()));
    struct Refuser {
        void Changing(TObject*, bool& Allowed) { Allowed = false; }
    } refuser;
    row.control->OnChanging = TTabChangingEvent(&refuser, &Refuser::Changing);
    QTest::mouseClick(&row.Row(), Qt::LeftButton, {}, row.Row().tabRect(1).center());
    EXPECT_EQ(row.Shown(), 0);
    EXPECT_EQ(row.Row().currentIndex(), 0);
}

TEST(TPageControl, TabsFollowRenamedAndAddedPages)
{
    PageRow row(3);
    row.control->Pages(1)->SetTabVisible(false);
    row.control->Pages(2)->SetCaption(QStringLiteral("Renamed"));
    row.control->Pages(1)->SetCaption(QStringLiteral("Hidden renamed"));
    auto* added = new TTabSheet(row.control.get());
    added->SetCaption(QStringLiteral("Added"));
    added->SetPageControl(row.control.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.control.get()));
    ASSERT_EQ(row.Row().count(), 3);
    EXPECT_EQ(row.Row().tabText(0), QStringLiteral("Page number 0"));
    EXPECT_EQ(row.Row().tabText(1), QStringLiteral("Renamed"));
    EXPECT_EQ(row.Row().tabText(2), QStringLiteral("Added"));
    EXPECT_EQ(row.Row().currentIndex(), 0);
    EXPECT_EQ(row.Shown(), 0);
    QTest::mouseClick(&row.Row(), Qt::LeftButton, {}, row.Row().tabRect(2).center());
    EXPECT_EQ(row.Shown(), 3);
    row.control->Pages(1)->SetTabVisible(true);
    EXPECT_EQ(row.Row().tabText(1), QStringLiteral("Hidden renamed"));
    EXPECT_EQ(row.Row().currentIndex(), 3);
}

} // namespace
