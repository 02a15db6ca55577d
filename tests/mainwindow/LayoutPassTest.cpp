// The window's one layout pass: a change fits the window once, however many
// watchers see it, and a control fitted to its text stays within its parent.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyComboBox.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSettingsGridFit.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/MenuClicks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <vector>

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    }
    static void ClickTab(TPageControl* Pages, const TTabSheet* Page)
    {
        QTabBar* tabs = Pages->TabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Page->PageIndex()).center());
        ASSERT_EQ(Pages->ActivePage(), Page);
    }
    int Fits() const { return Gui->SettingsGridFit().Fits(); }
    // Where the value of each setting editor shown stands in the window.
    std::vector<QRect> ValueParts() const
    {
        std::vector<QRect> parts;
        for (const Vcl::Morvctrls::TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
            if (editor->isVisible() && editor->ListShown()) {
                const QWidget& list = *editor->List();
                parts.emplace_back(list.mapTo(Gui.get(), QPoint(0, 0)), list.size());
            }
        return parts;
    }
};

TEST_F(LayoutPass, OneResizeAndOneSettingsTabClickFitTheWindowOnceEach)
{
    Show(1600, 1000);
    ClickTab(Gui->PageControlMain, Gui->tbsTrybZaawansowany);
    Settle();

    int before = Fits();
    Gui->resize(1920, 1080);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fits() > before; }, 30000));
    Settle();
    EXPECT_EQ(Fits(), before + 1) << "one resize";

    // The tabs behind were fitted at the size they show at: a click fits
    // at most once, and leaves the tab as a further pass would.
    for (TTabSheet* tab : { Gui->pgctrlUstawienia->Pages(2), Gui->pgctrlUstawienia->Pages(1) }) {
        before = Fits();
        ClickTab(Gui->pgctrlUstawienia, tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->isVisible(); }, 30000));
        Settle();
        EXPECT_LE(Fits(), before + 1) << "one click on " << tab->Name().toStdString();
        const std::vector<QRect> placed = ValueParts();
        ASSERT_FALSE(placed.empty());
        Gui->RequestLayout();
        Settle();
        EXPECT_EQ(ValueParts(), placed) << tab->Name().toStdString();
    }
}

TEST_F(LayoutPass, AfterALanguageSwitchOnePassLeavesTheSettingsAsASecondWould)
{
    // Ukrainian captions take the settings grid a larger font and taller
    // rows at the first size: the values line up for the rows to come.
    Show(864, 600);
    ClickTab(Gui->PageControlMain, Gui->tbsTrybZaawansowany);
    Settle();
    TMenuItem* ukrainian = nullptr;
    for (int index = 0; index < Gui->menuJezyk->Count(); ++index)
        if (Gui->menuJezyk->Items(index)->Tag() == TModulJezyka::LanguageUkrainian)
            ukrainian = Gui->menuJezyk->Items(index);
    ASSERT_NE(ukrainian, nullptr);
    MenuClicks::Click(ukrainian);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->menuJezyk->SubMenu()->isVisible(); }, 30000));
    Settle();
    const std::vector<QRect> placed = ValueParts();
    ASSERT_FALSE(placed.empty());

    Gui->RequestLayout();
    Settle();
    EXPECT_EQ(ValueParts(), placed);
}

TEST_F(LayoutPass, ASettingsReadThatLeavesTheListsAndTheWizardsPagesAsTheyWereAsksForNoPass)
{
    // The window stays as it stands while a read brings values only: the
    // watchers of the lists and of the wizard ask for a pass when they
    // change.
    Show(1100, 760);
    ClickTab(Gui->PageControlMain, Gui->tbsTrybZaawansowany);
    Settle();
    const int before = Fits();
    for (const TControllerEvent event : { ceSettingsAvailability, ceSettingsRead })
        Model().NotifyOwner(event, 0, 0);
    EXPECT_FALSE(Gui->LayoutPending());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Fits(), before);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->Width() > designed; }, 30000)) << "the name needs more";
    Settle();
    EXPECT_LE(model->Left() + model->Width(), model->Parent()->ClientRect().Width()) << "no further than the edge";
    const QPoint arrow = model->mapTo(Gui->tbsInformacjeAuta, QPoint(model->Width() - 1, 0));
    EXPECT_LT(arrow.x(), Gui->tbsInformacjeAuta->width()) << "the list's arrow shows";

    // Shortened again, the field returns to its design.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("Golf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->Width() == designed; }, 30000));
}

} // namespace
