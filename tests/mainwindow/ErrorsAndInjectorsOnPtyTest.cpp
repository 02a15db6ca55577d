// The errors page, the freeze frames and the gas injectors against the
// simulated controller on the paced pseudo-terminal: what the controller
// keeps reaches the grids, and a click on an injector's switch or bank
// reaches the controller.
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyButton.h"
#include "controls/TMyGridPanel.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSidePanel.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QCheckBox>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaCW;

namespace {

// Runs the program against a simulated controller: a test writes the controller's memory,
// connects, and waits until the values arrive in the grids and panels, or clicks a control and
// waits until the change arrives in that memory. These addresses name the bytes the tests prepare
// or read back. Preparation comes before Connect where the program has to find the state on
// connecting. Because the data crosses a paced line, results are polled with WaitFor instead of
// being compared at once. Scripted dialogs stand in for message boxes, so a test can answer them
// or show that none appeared.
constexpr int CylinderFlagsAddress = 179, BankAddress = 191, FeatureAddress = 118, SecondFeatureAddress = 119;
constexpr int TestModeAddress = 125;

// Adds to the connection fixture the error reply shared by two tests, the check of both error
// grids, and access to a panel's check box.
class ErrorsAndInjectorsOnPty : public GuiOnPtyFixture {
protected:
    // The panel's CheckBox is a wrapper around the Qt box. Mouse clicks and the checked state go
    // through the Qt box returned here.
    static QCheckBox* Box(TKontrolkaCW* Panel) { return Panel->CheckBox()->CheckBox(); }
    // Code 1 active, code 9 counted 5 times.
    void StoreErrors()
    {
        Line.WithController([](SimController& Sim) {
            QByteArray reply(2, '\0');
            // The length is given because the literal ends in a zero byte, which a constructor
            // without it would take for the terminator and drop.
            reply += QByteArray("\2\2\0", 3);
            reply += char(10);
            reply += QByteArray(9, '\0');
            reply += char(5);
            Sim.Memory().ErrorReply = reply;
        });
    }
    // Whether the current and the registered errors' grids each list one
    // error, or none.
    bool ErrorsListed(bool Listed)
    {
        TErrorsPage& page = Gui->ErrorsPage();
        // An empty list keeps one blank row under the heading, so the row count is 2 with one
        // error and with none; the text in column 2 tells them apart. The comparison fails a grid
        // whose emptiness contradicts Listed, and both grids must agree.
        for (TAdvStringGrid* grid : { page.advsgridBledyBiezace, page.advsgridBledyZarejestrowane })
            if (grid->RowCount() != 2 || grid->Cells(2, 1).isEmpty() == Listed)
                return false;
        return true;
    }
};

// Follows stored data along two paths: the error lists, which arrive after connecting without a
// click, and the freeze frames, which are fetched when their button is pressed.
TEST_F(ErrorsAndInjectorsOnPty, StoredErrorsAndFreezeFramesReachTheirGridsAndWindow)
{
    // A controller with errors that keeps frames.
    StoreErrors();
    // Sets one bit and keeps the others, so the remaining features the simulator offers stay as
    // they were.
    Store(SecondFeatureAddress, Stored(SecondFeatureAddress) | 0x40);
    Connect();
    TErrorsPage& page = Gui->ErrorsPage();
    ASSERT_TRUE(WaitFor([&] { return ErrorsListed(true); }));
    EXPECT_EQ(page.advsgridBledyBiezace->Cells(2, 1), Gui->LanguageModule()->GetErrorText(1));
    EXPECT_EQ(page.advsgridBledyZarejestrowane->Cells(2, 1), Gui->LanguageModule()->GetErrorText(9));
    // The stored count of 5 appears as 2 in this column; the grid does not show the raw number.
    EXPECT_EQ(page.advsgridBledyZarejestrowane->Cells(3, 1), QStringLiteral("2"));

    // Two frames in the controller's area, the other slots empty.
    Line.WithController([](SimController& Sim) {
        // Frames lie 64 bytes apart, so 256 bytes hold four slots. Bytes 0 and 64 begin the two
        // used ones, while the slots at 128 and 192 stay filled with 0xFF and must not become
        // columns.
        QByteArray area(256, '\xFF');
        area[0] = 1;
        area[6] = 0;
        area[7] = 0x64;
        area[64] = 2;
        Sim.Memory().SetPage(1, 0, area);
    });
    Gui->PageControlMain->SetActivePage(Gui->tbsBledy);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.btnRamkiZamrozone->isEnabled());
    ScriptedDialogs dialogs;
    QTest::mouseClick(page.btnRamkiZamrozone->Inner(), Qt::LeftButton);
    TFrmRamkiZamrozone* window = Gui->FreezeFrames().Window();
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    TAdvStringGrid& grid = *window->asgridRamkiZamrozone;
    // One column of row names and one for each of the two frames.
    EXPECT_EQ(grid.ColCount(), 3);
    // Bytes 6 and 7 hold 0x0064, which is 100, and the grid shows ten times that with its unit.
    EXPECT_EQ(grid.Cells(1, 4).trimmed(), QStringLiteral("1000 ") + Gui->LanguageModule()->GetUnitText(1));
    EXPECT_TRUE(grid.Cells(2, 1).startsWith(QStringLiteral("2: ")));
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The lists must first be seen filled; otherwise grids that had not been loaded yet would pass for
// erased ones.
TEST_F(ErrorsAndInjectorsOnPty, ErasingTheErrorsEmptiesBothListsOnThePage)
{
    StoreErrors();
    Connect();
    Gui->PageControlMain->SetActivePage(Gui->tbsBledy);
    ASSERT_TRUE(WaitFor([&] { return ErrorsListed(true); }));
    ScriptedDialogs dialogs;
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    dialogs.Answer(IDOK);
    QTest::mouseClick(Gui->ErrorsPage().btnKasujBledy->Inner(), Qt::LeftButton);
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "asked first";
    EXPECT_TRUE(WaitFor([&] { return ErrorsListed(false); }));
}

TEST_F(ErrorsAndInjectorsOnPty, TheSidePanelSwitchTestsAnInjectorUnlessAnUploadRuns)
{
    // The test switches one injector at a time.
    Store(TestModeAddress, 0);
    Connect();
    // The click toggles the panel, so it is made only when the panel is hidden; on an open panel
    // it would hide the boxes the test needs.
    if (Gui->SidePanel().Hidden())
        QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    TKontrolkaCW* second = Gui->GasInjectors().InjectionTimePanels()[1];
    ASSERT_TRUE(WaitFor([&] { return Box(second)->isVisible() && Box(second)->isEnabled(); }));
    // Each live frame writes the cylinders' injection times into their
    // panels, as the other live values are written.
    const auto shown = [&](int Id) {
        // Two values belong to each cylinder: 13 and 14 give index 0, 15 gives index 1. Odd
        // numbers are read from Bar1 and even ones from Bar2.
        const auto& panel = *Gui->GasInjectors().InjectionTimePanels()[(Id - 13) / 2];
        return ((Id & 1) ? panel.Bar1() : panel.Bar2())->ValuePanel()->Caption().trimmed();
    };
    // Compared with the text the other live panels use, not with a fixed number, since each live
    // frame may change the value.
    const auto follows = [&](int Id) { return shown(Id) == Gui->LiveViews().Panels().ValueText(Id); };
    ASSERT_TRUE(WaitFor([&] { return follows(13) && follows(14) && follows(15); }))
        << shown(13).toStdString() << " " << Gui->LiveViews().Panels().ValueText(13).toStdString();
    EXPECT_FALSE(Gui->GasInjectors().InjectionTimePanels()[4]->Visible()) << "four injectors";
    ScriptedDialogs dialogs;
    const bool was = Box(second)->isChecked();
    const int mask = Model().InjectorMask();
    QTest::mouseClick(Box(second), Qt::LeftButton);
    // Bit 1, worth 2, stands for the second injector. With a mask of 15, unticking the box must
    // send 13; ticking it again from 13 must send 15. The old mask is read before the click
    // because the click changes it.
    const int expected = was ? mask & ~2 : mask | 2;
    ASSERT_TRUE(WaitFor([&] { return MaskSent(expected); })) << expected;

    // An upload puts the window into firmware mode; a box that still takes
    // the click is put back.
    Gui->SetFirmwareMode(true);
    EXPECT_FALSE(second->CheckBox()->isEnabled());
    // Firmware mode has disabled the box, so it is enabled by force to let the click reach the
    // handler, whose own refusal is what is tested here.
    second->CheckBox()->SetEnabled(true);
    const bool before = Box(second)->isChecked();
    QTest::mouseClick(Box(second), Qt::LeftButton);
    EXPECT_EQ(Box(second)->isChecked(), before) << "the box goes back";
    EXPECT_TRUE(dialogs.Messages().empty()) << "silently";
}

// Goes from the stored flags to the window and back: cylinder 3 starts switched off, then a bank
// and a second cylinder are changed by mouse and read back from the controller's memory.
TEST_F(ErrorsAndInjectorsOnPty, TheWindowSwitchesBanksAndCylindersAndHoldsItsEditors)
{
    // Cylinder 3 switched off for good, on a controller that offers it.
    Store(CylinderFlagsAddress, 4);
    Store(FeatureAddress, Stored(FeatureAddress) | 1);
    Connect();
    TKontrolkaCW* third = Gui->GasInjectors().InjectionTimePanels()[2];
    // isVisibleTo asks whether the box itself is hidden within its panel, so the answer does not
    // depend on the page being the open one.
    ASSERT_TRUE(WaitFor([&] { return third->Visible() && !third->CheckBox()->isVisibleTo(third); }));
    EXPECT_EQ(third->Bar2()->NamePanel()->Font()->Color(), Vcl::Morvctrls::TKontrolkaPB::CrossedOutColor);

    // The settings page's editor of the injector type; the wizard has one too.
    Vcl::Morvctrls::TKontrolkaNastaw* type = nullptr;
    // Takes the first editor of setting 9 that does not sit inside the wizard's tab.
    for (Vcl::Morvctrls::TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
        if (!type && editor->FSettingIndex == 9 && !Gui->tbsWizard->isAncestorOf(editor))
            type = editor;
    ASSERT_NE(type, nullptr);
    ScriptedDialogs dialogs;
    // The editor may lie in nested tabs, so each tab sheet on the way up to the window is made the
    // active one; otherwise its button would not be visible to click.
    for (QWidget* up = type; up; up = up->parentWidget())
        if (auto* tab = dynamic_cast<TTabSheet*>(up))
            tab->PageControl()->SetActivePage(tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(type->DetailsButton()->isVisible());
    QTest::mouseClick(type->DetailsButton(), Qt::LeftButton, {}, type->DetailsButton()->rect().center());
    TFrmWtryskiwaczGazowy* window = Gui->GasInjectors().Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->img4Wtryski->isVisible());
    EXPECT_FALSE(window->img8Wtryskow->isVisible());
    const QImage picture = window->img4Wtryski->Picture().Graphic()->Image();
    const QImage off = Gui->GasInjectors().Icons().Image(0);
    // Compares one pixel inside the third icon of the picture with the same pixel of icon 0, which
    // is how a cylinder switched off is drawn.
    EXPECT_EQ(picture.pixel(TFrmWtryskiwaczGazowy::IconLeft(2) + 13, 22), off.pixel(13, 22)) << "icon 0";

    // Bank 2 for cylinder 3.
    window->ShowBanks(true);
    // Lets the layout catch up before the panel's centre is taken as the point to click.
    QCoreApplication::processEvents();
    TPanel* bank2 = window->pnlBank2WG[2];
    QTest::mouseClick(bank2, Qt::LeftButton, {}, bank2->rect().center());
    // Colours are stored as blue, green, red from the high byte down, so 0x8000 is a mid green:
    // the chosen bank lights up and the other returns to the button colour.
    EXPECT_EQ(bank2->Color(), 0x8000);
    EXPECT_EQ(window->pnlBank1WG[2]->Color(), clBtnFace);
    // Cylinder 3 is bit 2 here as well, and a set bit means bank 2. The other cylinders' bits are
    // masked out.
    ASSERT_TRUE(WaitFor([&] { return (Stored(BankAddress) & 4) != 0; })) << Stored(BankAddress);

    // A click on injector 2's icon switches it off for good.
    TImage* image = window->img4Wtryski;
    const TGraphic* graphic = image->Picture().Graphic();
    // The icon's place is known within the picture, but the click needs a place in the control,
    // where the picture is centred. Half the difference in size is taken off: a picture 300 wide
    // in a control 260 wide moves the point 20 to the left, and a narrower picture gives a
    // negative difference that moves it right.
    const QPoint icon(TFrmWtryskiwaczGazowy::IconLeft(1) + 13 - ((graphic->Width() - image->Width()) >> 1),
        22 - ((graphic->Height() - image->Height()) >> 1));
    QTest::mouseClick(image, Qt::LeftButton, {}, icon);
    // The 4 stored at the start is kept and bit 1 for injector 2 is added, giving 6.
    ASSERT_TRUE(WaitFor([&] { return Stored(CylinderFlagsAddress) == 6; })) << Stored(CylinderFlagsAddress);

    // Every correction has its editor in the window.
    for (int index = 96; index <= 111; ++index) {
        Vcl::Morvctrls::TKontrolkaNastaw* correction = Gui->SettingEditors().Find(index);
        ASSERT_NE(correction, nullptr) << index;
        // window() gives the top-level widget, so this proves that the editor sits in the injector
        // window and not on a page of the main one.
        EXPECT_EQ(correction->window(), window) << index;
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
