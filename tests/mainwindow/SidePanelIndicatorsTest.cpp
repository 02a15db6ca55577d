// The side panel's indicators after the window changed its size: every
// name and value whole in its row, the rows alike, in both languages; a
// collapsed panel left as it was until it shows again; full screen and back
// laid out as a hide and show of the panel lays it out.
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TSidePanel.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPaintBox.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/mainwindow/SidePanelRows.h"

#include <QDir>
#include <QFontMetrics>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <vector>

namespace {

// The tests change the window, wait for the layout to settle and then read fonts and positions.
// Rows() takes a snapshot that can be compared with a later one, and the other helpers bring the
// panel into a known state first.
class SidePanelIndicators : public GuiFixture {
protected:
    // An ASSERT in a helper leaves only the helper, not the test, so after a timeout the caller
    // still goes on to its own checks.
    void ResizeShown(QSize Size)
    {
        Gui->resize(Size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
    }
    // The id must belong to an existing panel, as the result of Find() is used unchecked. The
    // tests treat a smaller height as a smaller font.
    int NameFont(int Id) { return Gui->LiveViews().Panels().Find(Id)->NamePanel()->Font()->Height(); }
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
    }
    // Each call flips the panel between hidden and shown, so two calls in a row lay it out afresh
    // and leave it as visible as it was.
    void ClickToggle()
    {
        QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
        Settle();
    }
    // What a user sees of each shown row: the fonts of its name and value,
    // its trace bar and the room the bar takes.
    struct TRow {
        int Id, NameFont, ValueFont;
        bool Bar;
        int NameLeft, ValueLeft;
        // Compares every field, so a shift of one pixel or one font step makes two snapshots
        // differ.
        bool operator==(const TRow&) const = default;
        // GoogleTest finds this by its name and uses it when a comparison of rows fails. A row
        // then reads like "1: fonts 12/14, bar, name at 0, value at 80".
        friend void PrintTo(const TRow& Row, std::ostream* Out)
        {
            *Out << Row.Id << ": fonts " << Row.NameFont << "/" << Row.ValueFont << (Row.Bar ? ", bar" : "")
                 << ", name at " << Row.NameLeft << ", value at " << Row.ValueLeft;
        }
    };
    std::vector<TRow> Rows()
    {
        // Hidden panels are left out, so a row that appears or vanishes between two snapshots also
        // makes them unequal.
        std::vector<TRow> rows;
        for (const Vcl::Morvctrls::TKontrolkaPB* panel : Gui->LiveViews().Panels().Panels())
            if (panel->isVisible())
                rows.push_back({ static_cast<int>(panel->Tag()), panel->NamePanel()->Font()->Height(),
                    panel->ValuePanel()->Font()->Height(), panel->Bar()->isVisible(), panel->NamePanel()->x(),
                    panel->ValuePanel()->x() });
        return rows;
    }
    // Every shown injection time's name runs wholly left of its value.
    void ExpectTimeNamesClearOfValues(const char* Where)
    {
        // Counts the names checked, so that the test cannot pass with no injection time on show.
        int shown = 0;
        for (const Vcl::Morvctrls::TKontrolkaCW* cylinder : Gui->GasInjectors().InjectionTimePanels())
            for (const Vcl::Morvctrls::TKontrolkaPB* time : { cylinder->Bar1(), cylinder->Bar2() })
                if (time->isVisible()) {
                    ++shown;
                    const TPanel& name = *time->NamePanel();
                    // The text itself is measured, not its panel. A name 60 wide in a panel at 4
                    // ends at 64, and the value may start right there.
                    const int text = QFontMetrics(name.Font()->ToQFont()).horizontalAdvance(name.Caption());
                    EXPECT_LE(name.x() + text, time->ValuePanel()->x())
                        << Where << ": " << name.Caption().toStdString() << " in font " << name.Font()->Height();
                }
        EXPECT_GT(shown, 0) << Where;
    }
};

TEST_F(SidePanelIndicators, EveryNameIsWholeInItsRowAtEverySizeInBothLanguages)
{
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The size the window opens with, read before any resize.
    const QSize first = Gui->size();
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        PickLanguage(language);
        // Each language starts at the narrow size and ends at 1280 by 960, so the second
        // language's first step also covers shrinking from the widest.
        for (const QSize size : { QSize(800, 800), first, QSize(1280, 960) }) {
            ResizeShown(size);
            // Names both the failing case and its picture, for example 800x800 followed by the
            // language number.
            const QString where = QStringLiteral("%1x%2-%3").arg(size.width()).arg(size.height()).arg(language);
            SidePanelRows::ExpectWholeAndAlike(Gui->LiveViews().Panels(), where);
            SidePanelRows::ExpectTimesWhole(Gui->GasInjectors().InjectionTimePanels(), where);
            // For people to look at.
            EXPECT_TRUE(
                Gui->pnlBoczny->grab().toImage().save(folder + QStringLiteral("/side-panel-fit-%1.png").arg(where)));
        }
    }
}

TEST_F(SidePanelIndicators, ACollapsedPanelIsLeftAsItWasUntilItShowsAgain)
{
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ResizeShown(QSize(1280, 960));
    // The font at the larger size is the reference for both later comparisons.
    const int wide = NameFont(1);

    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    // Without a panel that is really hidden, the resize below would test something else.
    ASSERT_TRUE(Gui->SidePanel().Hidden());
    ResizeShown(QSize(800, 800));
    // The layout has settled by now, so an unchanged font means that the hidden rows were left
    // alone, not that a layout is still to come.
    EXPECT_EQ(NameFont(1), wide);

    // Shown again in the narrower window, its rows take smaller fonts.
    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    QCoreApplication::processEvents();
    // Strictly smaller: an equal font would mean that showing the panel did not lay it out for the
    // new size.
    EXPECT_LT(NameFont(1), wide);
    SidePanelRows::ExpectWholeAndAlike(Gui->LiveViews().Panels(), QStringLiteral("shown again"));
}

TEST_F(SidePanelIndicators, FullScreenAndBackLayThePanelOutAsAHideAndShowDoes)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Settle();
    TPageControl* pages = Gui->PageControlMain;
    // PageIndex() also counts pages whose tab is hidden, but the tab bar does not. Only the shown
    // tabs ahead are counted: with index 4 and one hidden page before it, the oscilloscope's tab
    // is number 3.
    int scopeTab = 0;
    for (int page = 0; page < Gui->tbsOscyloskop->PageIndex(); ++page)
        scopeTab += pages->Pages(page)->TabVisible() ? 1 : 0;
    QTabBar* bar = pages->TabBarOf(scopeTab);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(scopeTab).center());
    ASSERT_EQ(pages->ActivePage(), Gui->tbsOscyloskop);
    Settle();
    // Kept so that the test can tell when the window is fully back from full screen.
    const QRect before = Gui->geometry();

    // Full screen, the oscilloscope behind the tiles.
    MenuClicks::Click(Gui->menuFullScreenView);
    // The change of size may take a while, so the test waits for the geometry itself before it
    // waits for the layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->geometry() == Gui->screen()->geometry(); }, 30000));
    Settle();
    ExpectTimeNamesClearOfValues("full screen");
    // Taken before the panel is toggled. Hiding and showing then produces the reference layout,
    // and the two must be equal.
    const std::vector<TRow> full = Rows();
    ClickToggle();
    ClickToggle();
    EXPECT_EQ(full, Rows()) << "full screen";
    ExpectTimeNamesClearOfValues("full screen, hidden and shown");

    // Back in the window, the oscilloscope in front again.
    MenuClicks::Click(Gui->menuFullScreenView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->geometry() == before; }, 30000));
    Settle();
    // The trace bar checked below belongs to the state with the oscilloscope in front, so the test
    // stops if that page did not return.
    ASSERT_TRUE(Gui->tbsOscyloskop->isVisible());
    ExpectTimeNamesClearOfValues("back");
    const std::vector<TRow> back = Rows();
    EXPECT_TRUE(Gui->LiveViews().Panels().Find(1)->Bar()->isVisible()) << "the trace bars show with the oscilloscope";
    ClickToggle();
    ClickToggle();
    // The same comparison as in full screen, now for the way back, where rows could otherwise keep
    // fonts or bar room from the larger size.
    EXPECT_EQ(back, Rows()) << "back";
    ExpectTimeNamesClearOfValues("back, hidden and shown");
}

} // namespace
