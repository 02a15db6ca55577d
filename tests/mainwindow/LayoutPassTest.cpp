// The window's one layout pass: a change fits the window once, however many
// watchers see it, and a control fitted to its text stays within its parent.
#include "mainwindow/TSettingsGridFit.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace {

class LayoutPass : public GuiFixture {
protected:
    void Show(int Width, int Height)
    {
        Gui->resize(Width, Height);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Settle();
    }
    // The pass ran, and the work it posted ran without asking for another.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 10000));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 10000));
    }
    static void ClickTab(TPageControl* Pages, const TTabSheet* Page)
    {
        QTabBar* tabs = Pages->TabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Page->PageIndex()).center());
        ASSERT_EQ(Pages->ActivePage(), Page);
    }
    int Fits() const { return Gui->SettingsGridFit().Fits(); }
};

TEST_F(LayoutPass, OneResizeAndOneSettingsTabClickFitTheWindowOnceEach)
{
    Show(1600, 1000);
    ClickTab(Gui->PageControlMain, Gui->tbsTrybZaawansowany);
    Settle();

    int before = Fits();
    Gui->resize(1920, 1080);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fits() > before; }, 10000));
    Settle();
    EXPECT_EQ(Fits(), before + 1) << "one resize";

    for (TTabSheet* tab : { Gui->pgctrlUstawienia->Pages(2), Gui->pgctrlUstawienia->Pages(1) }) {
        before = Fits();
        ClickTab(Gui->pgctrlUstawienia, tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Fits() > before; }, 10000));
        Settle();
        EXPECT_EQ(Fits(), before + 1) << "one click on " << tab->Name().toStdString();
    }
}

TEST_F(LayoutPass, ALongNameTypedGrowsItsFieldOnlyToItsParentsEdge)
{
    Show(864, 572);
    ClickTab(Gui->PageControlMain, Gui->tbsInformacjeAuta);
    Settle();
    TComboBoxEx* model = Gui->VehicleEditors().Model;
    const int designed = model->Width();
    QLineEdit* field = model->ComboBox()->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QString(40, QLatin1Char('W')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->Width() > designed; }, 10000)) << "the name needs more";
    Settle();
    EXPECT_LE(model->Left() + model->Width(), model->Parent()->ClientRect().Width()) << "no further than the edge";
    const QPoint arrow = model->mapTo(Gui->tbsInformacjeAuta, QPoint(model->Width() - 1, 0));
    EXPECT_LT(arrow.x(), Gui->tbsInformacjeAuta->width()) << "the list's arrow shows";

    // Shortened again, the field returns to its design.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("Golf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->Width() == designed; }, 10000));
}

} // namespace
