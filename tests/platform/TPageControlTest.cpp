// The page control's tab row under a real click: the tab that shows as
// current is always the page shown.
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TFittedTabBar.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/TTabSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <algorithm>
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
    // The right edge of the tabs as wide as the style sizes them, in a row
    // with room to spare.
    int WideRight()
    {
        control->resize(2000, 120);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Row().width() == control->contentsRect().width(); }));
        return Row().tabRect(Row().count() - 1).right() + 1;
    }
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

// Every tab whole inside the bar, beside no scroll arrow, with room for its
// text inside the padding the style paints it with (halved where the row
// gave way).
void ExpectTabsWhole(const QTabBar& Row, int Width, int Height)
{
    const int padding = Row.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &Row);
    for (const QObject* child : Row.children()) {
        const auto* arrow = qobject_cast<const QWidget*>(child);
        EXPECT_FALSE(arrow && arrow->isVisible()) << Width << "x" << Height;
    }
    for (int tab = 0; tab < Row.count(); ++tab) {
        // The tabs another row shows.
        if (!Row.isTabVisible(tab))
            continue;
        EXPECT_TRUE(Row.rect().contains(Row.tabRect(tab))) << Width << "x" << Height << " tab " << tab;
        EXPECT_GE(Row.tabRect(tab).width(), QFontMetrics(Row.font()).horizontalAdvance(Row.tabText(tab)) + padding)
            << Width << "x" << Height << " tab " << tab;
    }
}

TEST(TPageControl, TabsGiveWayToANarrowRowDownToTheSmallestFont)
{
    PageRow row(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.control.get()));
    const int designed = QFontInfo(row.control->font()).pixelSize();
    const int wide = row.WideRight();
    const int padding = row.Row().style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &row.Row());
    // Roomy; narrower than the tabs' hints, which half their padding
    // leaves room for; narrower than that, which takes a smaller font.
    struct TStep {
        int Width;
        bool Narrowed, Smaller;
    };
    const TStep steps[] = { { wide + 40, false, false }, { wide - 30, true, false }, { wide * 3 / 4, true, true } };
    for (const TStep& step : steps) {
        row.control->resize(step.Width, 120);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return row.Row().width() == step.Width - (row.control->width() - row.control->contentsRect().width());
        })) << step.Width;
        const int size = QFontInfo(row.Row().font()).pixelSize();
        EXPECT_EQ(size < designed, step.Smaller) << step.Width;
        EXPECT_GE(size, TFittedTabBar::SmallestFont) << step.Width;
        EXPECT_EQ(row.Row().style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &row.Row()) < padding,
            step.Narrowed)
            << step.Width;
        ExpectTabsWhole(row.Row(), step.Width, 120);
    }
    // Every tab still reached by a click, and the pages below the row.
    QTest::mouseClick(&row.Row(), Qt::LeftButton, {}, row.Row().tabRect(3).center());
    EXPECT_EQ(row.Shown(), 3);
    EXPECT_GE(row.control->Pages(3)->y(), row.Row().geometry().bottom());
    // Wide again: the designed font and padding.
    row.control->resize(wide + 40, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFontInfo(row.Row().font()).pixelSize() == designed; }));
    EXPECT_EQ(row.Row().style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &row.Row()), padding);
}

// A window translating its pages renames their tabs one after another: the
// row takes the new captions at once and is fitted to them once the renames
// are over, rather than at each.
TEST(TPageControl, TabsRenamedInARowAreFittedOnceTheRenamesAreOver)
{
    PageRow row(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.control.get()));
    const int designed = QFontInfo(row.control->font()).pixelSize();
    row.control->resize(row.WideRight() + 10, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.Row().width() == row.control->contentsRect().width(); }));
    ASSERT_EQ(QFontInfo(row.Row().font()).pixelSize(), designed);
    struct TFontChanges : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            Count += Event->type() == QEvent::FontChange;
            return false;
        }
    } changes;
    row.Row().installEventFilter(&changes);
    for (int i = 0; i < 3; ++i)
        row.control->Pages(i)->SetCaption(QStringLiteral("Page number %1 longer").arg(i));
    EXPECT_EQ(row.Row().tabText(2), QStringLiteral("Page number 2 longer"));
    EXPECT_EQ(changes.Count, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFontInfo(row.Row().font()).pixelSize() < designed; }));
    ExpectTabsWhole(row.Row(), row.control->width(), 120);
    EXPECT_GE(row.control->Pages(0)->y(), row.Row().geometry().bottom());
}

// A page control on a page not shown while a language switch renames its
// tabs: shown again by a click, its row stands whole for the new texts.
TEST(TPageControl, TabsRenamedWhileTheirPageIsHiddenAreWholeWhenShown)
{
    PageRow outer(2);
    auto* inner = new TPageControl(outer.control.get());
    inner->SetParent(outer.control->Pages(1));
    inner->SetAlign(alClient);
    for (int i = 0; i < 3; ++i) {
        auto* page = new TTabSheet(inner);
        page->SetCaption(QStringLiteral("Tab %1").arg(i));
        page->SetPageControl(inner);
    }
    // Room for the tabs under either name, in the control's own font.
    outer.control->resize(900, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(outer.control.get()));
    const auto click = [&](int Tab) {
        QTest::mouseClick(&outer.Row(), Qt::LeftButton, {}, outer.Row().tabRect(Tab).center());
        ASSERT_EQ(outer.Shown(), Tab);
    };
    click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inner->TabBar()->isVisible(); }));
    ExpectTabsWhole(*inner->TabBar(), inner->width(), inner->height());
    click(0);
    for (int i = 0; i < 3; ++i)
        inner->Pages(i)->SetCaption(QStringLiteral("Tab number %1").arg(i));
    QCoreApplication::sendPostedEvents();
    click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inner->TabBar()->isVisible(); }));
    ExpectTabsWhole(*inner->TabBar(), inner->width(), inner->height());
}

// Pages whose tabs do not fit one row even in the smallest font.
TEST(TPageControl, TabsTooManyForOneRowTakeMoreRows)
{
    PageRow row(5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.control.get()));
    const int designed = QFontInfo(row.control->font()).pixelSize();
    row.control->resize(2000, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.Row().width() == row.control->contentsRect().width(); }));
    const int wide = row.Row().tabRect(4).right() + 1;
    // In the control's own font and padding, each row whole, beside no
    // arrow, one above the other; the active tab's row is the lowest, next
    // to the pages, and the other rows show no tab as current.
    const auto expectRows = [&](int Width) {
        QTabBar* lowest = row.control->TabBar();
        EXPECT_EQ(lowest, row.control->TabBarOf(row.Shown()));
        for (int tab = 0; tab < 5; ++tab) {
            QTabBar* bar = row.control->TabBarOf(tab);
            EXPECT_TRUE(bar->isVisible()) << Width << " tab " << tab;
            EXPECT_TRUE(bar->isTabVisible(tab)) << Width << " tab " << tab;
            EXPECT_EQ(QFontInfo(bar->font()).pixelSize(), designed) << Width << " tab " << tab;
            EXPECT_LE(bar->geometry().bottom(), lowest->geometry().bottom()) << Width << " tab " << tab;
            EXPECT_EQ(bar->currentIndex(), row.Shown()) << Width << " tab " << tab;
            EXPECT_EQ(bar == lowest, bar->isTabVisible(row.Shown())) << Width << " tab " << tab;
            ExpectTabsWhole(*bar, Width, 200);
        }
        TTabSheet* page = row.control->Pages(row.Shown());
        EXPECT_GT(page->y(), lowest->geometry().bottom()) << Width;
        EXPECT_LE(page->geometry().bottom(), row.control->contentsRect().bottom()) << Width;
    };
    row.control->resize(wide / 2, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.control->TabBarOf(0) != row.control->TabBarOf(4); }));
    expectRows(wide / 2);
    // Each tab is reached by a click on its row, the last ones first.
    for (int tab = 4; tab >= 0; --tab) {
        QTabBar* bar = row.control->TabBarOf(tab);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        EXPECT_EQ(row.Shown(), tab);
        expectRows(wide / 2);
    }
    // Wide again: one row.
    row.control->resize(wide + 40, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.control->TabBarOf(0) == row.control->TabBarOf(4); }));
    ExpectTabsWhole(row.Row(), wide + 40, 200);
    for (QTabBar* bar : row.control->findChildren<QTabBar*>())
        EXPECT_EQ(bar->isVisible(), bar == &row.Row());
}

TEST(TTabSet, TabsFitTheSetsHeight)
{
    TTabSet set(nullptr);
    set.SetTabs({ QStringLiteral("First tab"), QStringLiteral("Second tab") });
    const int tall = set.Bar()->sizeHint().height();
    set.resize(400, tall - 3);
    set.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&set));
    ASSERT_TRUE(QTest::qWaitFor([&] { return set.Bar()->height() == tall - 3; }));
    ExpectTabsWhole(*set.Bar(), 400, tall - 3);
}

} // namespace
