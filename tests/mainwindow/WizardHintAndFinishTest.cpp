// Beside the wizard's pages: the hint of the setting editor the user enters,
// put away by the plain edits, a page change and a change of language; the
// final page's reminder to collect the petrol map; and "Finish", which
// leaves the wizard for the page that suits the adaptation.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyPanel.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/wizard/TCreatorFinalPage.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

class WizardHintAndFinish : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    }
    void Click(QWidget* Button) { QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center()); }
    // Clicks through the pages; beyond the calibration page, whose Next
    // starts a calibration, the wizard is put there.
    void GoTo(int Page)
    {
        if (Page > TWizardNavigator::CalibrationPage) {
            Gui->ShowWizardPage(Page, 0);
            QCoreApplication::processEvents();
            return;
        }
        for (int guard = 0; guard < TWizardNavigator::FinalPage && Gui->Wizard().Page() < Page; ++guard)
            Click(Gui->WizardView().Next());
        for (int guard = 0; guard < TWizardNavigator::FinalPage && Gui->Wizard().Page() > Page; ++guard)
            Click(Gui->WizardView().Back());
        QCoreApplication::processEvents();
        ASSERT_EQ(Gui->Wizard().Page(), Page);
    }
    // Clicks the caption of the page's editor of that setting.
    TKontrolkaNastaw* Enter(int Setting, const QWidget* Page)
    {
        TKontrolkaNastaw* editor = nullptr;
        for (TKontrolkaNastaw* each : Gui->SettingEditors().Editors())
            if (each->FSettingIndex == Setting && Page->isAncestorOf(each))
                editor = each;
        EXPECT_TRUE(editor) << Setting;
        if (editor)
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        return editor;
    }
    TMemo& Hint() { return *Gui->WizardView().HintMemo(); }
};

TEST_F(WizardHintAndFinish, TheEnteredEditorsHintShowsUntilAPlainEditAPageOrALanguageChange)
{
    GoTo(3);
    const TKontrolkaNastaw* editor = Enter(3, Gui->WizardPages().EngineRPM);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(Hint().isVisible());
    EXPECT_FALSE(editor->Hint().isEmpty());
    EXPECT_EQ(Hint().Text(), editor->Hint());

    GoTo(6);
    EXPECT_FALSE(Hint().isVisible()) << "a new page starts without a hint";
    const TCreatorPageComponents& components = *Gui->WizardPages().Components;
    ASSERT_TRUE(Enter(12, &components));
    EXPECT_TRUE(Hint().isVisible());
    QTest::mouseClick(components.edtInfoReduktorProd->Inner(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Hint().isVisible()) << "the reducer's maker has no hint";

    ASSERT_TRUE(Enter(13, &components));
    ASSERT_TRUE(Hint().isVisible());
    for (int index = 0; index < Gui->menuJezyk->Count(); ++index)
        if (Gui->menuJezyk->Items(index)->Tag() == TModulJezyka::LanguageUkrainian)
            MenuClicks::Click(Gui->menuJezyk->Items(index));
    EXPECT_FALSE(Hint().isVisible());
    EXPECT_TRUE(Hint().Text().isEmpty());
}

TEST_F(WizardHintAndFinish, TheFinalPageAsksForThePetrolMapWhileAdaptationByMapsLacksIt)
{
    TSterownik& model = Model();
    const TCreatorFinalPage& last = *Gui->WizardPages().Final;
    struct Case {
        bool visible;
        std::uint8_t adaptation;
        int filledLow, filledHigh; // cells filled in the small and the large block
        bool asked;
    } cases[] = {
        { true, 1, 0, 0, true },
        { true, 1, 16, 10, true },
        { true, 1, 10, 100, true },
        { true, 1, 11, 11, false },
        { true, 0, 0, 0, false },
        { true, 2, 0, 0, false },
        { false, 1, 0, 0, false },
    };
    for (const Case& c : cases) {
        GoTo(TWizardNavigator::FinalPage - 1);
        model.PetrolMap.fill(0);
        int low = c.filledLow, high = c.filledHigh;
        for (int row = 1; row <= 4; ++row)
            for (int column = 1; column <= 4; ++column)
                model.PetrolMap[static_cast<std::size_t>(row * TSterownik::MapWidth + column)] = low-- > 0;
        for (int row = 2; row <= 11; ++row)
            for (int column = 15; column <= 24; ++column)
                model.PetrolMap[static_cast<std::size_t>(row * TSterownik::MapWidth + column)] = high-- > 0 ? 50 : 0;
        model.Nastawy[184].Visible = c.visible;
        model.Settings[184] = c.adaptation;
        GoTo(TWizardNavigator::FinalPage);
        EXPECT_EQ(last.Panel2->isVisible(), c.asked)
            << c.visible << " " << int(c.adaptation) << " " << c.filledLow << " " << c.filledHigh;
        EXPECT_TRUE(last.Button1->Focused());
    }
}

TEST_F(WizardHintAndFinish, FinishOpensThePageForTheAdaptationAndRewindsTheWizard)
{
    Model().Settings[184] = 0;
    GoTo(TWizardNavigator::FinalPage);
    QTest::mouseClick(Gui->WizardPages().Final->Button1->Button(), Qt::LeftButton);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsTrybZaawansowany);
    EXPECT_EQ(Gui->Wizard().Page(), TWizardNavigator::FirstPage);
}

} // namespace
