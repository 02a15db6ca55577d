// The side panel's indicators after the window changed its size: every
// name and value whole in its row, the rows alike, in both languages; a
// collapsed panel left as it was until it shows again.
#include "controls/TKontrolkaPB.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TSidePanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/mainwindow/SidePanelRows.h"

#include <QDir>
#include <QTest>

namespace {

class SidePanelIndicators : public GuiFixture {
protected:
    void ResizeShown(QSize Size)
    {
        Gui->resize(Size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
    }
    int NameFont(int Id) { return Gui->LiveViews().Panels().Find(Id)->NamePanel()->Font()->Height(); }
};

TEST_F(SidePanelIndicators, EveryNameIsWholeInItsRowAtEverySizeInBothLanguages)
{
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    const QSize first = Gui->size();
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        PickLanguage(language);
        for (const QSize size : { QSize(800, 800), first, QSize(1280, 960) }) {
            ResizeShown(size);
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
    const int wide = NameFont(1);

    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    ASSERT_TRUE(Gui->SidePanel().Hidden());
    ResizeShown(QSize(800, 800));
    EXPECT_EQ(NameFont(1), wide);

    // Shown again in the narrower window, its rows take smaller fonts.
    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_LT(NameFont(1), wide);
    SidePanelRows::ExpectWholeAndAlike(Gui->LiveViews().Panels(), QStringLiteral("shown again"));
}

} // namespace
