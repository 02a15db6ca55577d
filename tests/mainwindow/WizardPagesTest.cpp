// The configuration wizard's pages in the main window: each setting editor
// in the slot its page names, and the pages in the navigator's order.
#include "controls/TKontrolkaNastaw.h"
#include "mainwindow/TSettingEditorPlacements.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageSwitchConfig.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TGroupBox.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

// Checks the wizard as the main window builds it, working on the live window that the fixture
// provides as Gui. Editors are reached by component name, first the page and then the slot inside
// it, and are compared with tables written out here. The later tests check the navigator's page
// table and how a font change reaches a page's layout. Pointers and counts that later lines depend
// on are mostly asserted first, so a missing component ends the test at that point.
class WizardPages : public GuiFixture {};

TEST_F(WizardPages, EveryEditorStandsInTheSlotItsPageNames)
{
    // The bit stays -1 for a setting edited as a whole, and the loop below then skips the bit
    // check. Setting 190 needs it: Ctrl_03 and Ctrl_04 of the adaptation page share that index and
    // differ only in bit 1 and bit 0.
    struct Slot {
        const char* page;
        const char* slot;
        int setting;
        int bit = -1;
    };
    // clang-format off
    const Slot table[] = {
        {"CreatorPageEngineRPM", "Ctrl_01", 243}, {"CreatorPageEngineRPM", "Ctrl_02", 3},
        {"CreatorPageEngineRPM", "Ctrl_03", 2}, {"CreatorPageEngineRPM", "Ctrl_04", 47},
        {"CreatorPageEngineRPM", "Ctrl_05", 181},
        {"CreatorPageEngineConfig", "Ctrl_01", 0}, {"CreatorPageEngineConfig", "Ctrl_02", 5},
        {"CreatorPageEngineConfig", "Ctrl_03", 1}, {"CreatorPageEngineConfig", "Ctrl_04", 4},
        {"CreatorPageEngineConfig", "Ctrl_05", 26},
        {"CreatorPageOutputControl", "Ctrl_01", 9}, {"CreatorPageOutputControl", "Ctrl_02", 11},
        {"CreatorPageOutputControl", "Ctrl_03", 8}, {"CreatorPageOutputControl", "Ctrl_04", 63},
        {"CreatorPageComponents", "Ctrl_01", 12}, {"CreatorPageComponents", "Ctrl_02", 13},
        {"CreatorPageComponents", "Ctrl_03", 15}, {"CreatorPageComponents", "Ctrl_04", 112},
        {"CreatorPageSwitchConfig", "Ctrl_01", 32}, {"CreatorPageSwitchConfig", "Ctrl_02", 33},
        {"CreatorPageSwitchConfig", "Ctrl_03", 40}, {"CreatorPageSwitchConfig", "Ctrl_04", 183},
        {"CreatorPageSwitchConfig", "Ctrl_05", 41}, {"CreatorPageSwitchConfig", "Ctrl_06", 42},
        {"CreatorPageSwitchConfig", "Ctrl_07", 36}, {"CreatorPageSwitchConfig", "Ctrl_08", 44},
        {"CreatorPageSwitchConfig", "Ctrl_10", 45}, {"CreatorPageSwitchConfig", "Ctrl_11", 46},
        {"CreatorPageSwitchOpts", "Ctrl_01", 177}, {"CreatorPageSwitchOpts", "Ctrl_02", 23},
        {"CreatorPageSwitchOpts", "Ctrl_03", 125}, {"CreatorPageSwitchOpts", "Ctrl_04", 34},
        {"CreatorPageAdaptation", "Ctrl_01", 184}, {"CreatorPageAdaptation", "Ctrl_02", 189},
        {"CreatorPageAdaptation", "Ctrl_03", 190, 1}, {"CreatorPageAdaptation", "Ctrl_04", 190, 0},
        {"CreatorPageAdaptation", "Ctrl_05", 242}, {"CreatorPageAdaptation", "Ctrl_06", 192},
    };
    // clang-format on
    int onPages = 0;
    // Each comparison adds 0 or 1. The parent is tested first because an editor may have none, and
    // the name prefix leaves out editors placed in other containers.
    for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
        onPages += editor->Parent() && editor->Parent()->Name().startsWith(u"Ctrl_");
    // The loop below finds one editor in each of the 38 listed slots, so an equal total leaves no
    // room for another in an unlisted slot. This is an EXPECT so that the loop still runs and
    // names the slot at fault.
    EXPECT_EQ(onPages, static_cast<int>(std::size(table))) << "no editor stands in a slot the table leaves empty";
    for (const Slot& s : table) {
        SCOPED_TRACE(std::string(s.page) + " " + s.slot);
        TComponent* page = Gui->FindComponent(QString::fromLatin1(s.page));
        ASSERT_NE(page, nullptr);
        // The search starts at the page because names such as Ctrl_01 recur on every page in the
        // table. The cast gives null both for a missing slot and for a component that is no window
        // control.
        auto* slot = dynamic_cast<TWinControl*>(page->FindComponent(QString::fromLatin1(s.slot)));
        ASSERT_NE(slot, nullptr);
        // Must hold before Controls(0) is read; it also rules out a second control sharing the
        // slot.
        ASSERT_EQ(slot->ControlCount(), 1);
        auto* editor = dynamic_cast<TKontrolkaNastaw*>(slot->Controls(0));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->FSettingIndex, s.setting);
        if (s.bit >= 0) {
            EXPECT_EQ(editor->FBitIndex, s.bit);
        }
    }
    // The table skips these two slots of the switch page. Here they must hold no control of any
    // kind, which is stricter than the count of editors above.
    for (const char* empty : { "Ctrl_09", "Ctrl_12" })
        EXPECT_EQ(dynamic_cast<TWinControl*>(Gui->FindComponent(QStringLiteral("CreatorPageSwitchConfig"))
                                                 ->FindComponent(QString::fromLatin1(empty)))
                      ->ControlCount(),
            0);
}

TEST_F(WizardPages, EveryPlacementFindsItsSlotWhereItsWindowExists)
{
    // Gathers each missing window's name once, however many placements refer to it, so that one
    // failure lists them all.
    QStringList notFound;
    for (const TSettingEditorPlacement& place : SettingEditorPlacements::Table()) {
        // An empty window name means that the container belongs to the main window itself.
        const TComponent* window = *place.Window ? Gui->FindComponent(QString::fromLatin1(place.Window)) : Gui.get();
        if (!window) {
            if (!notFound.contains(QString::fromLatin1(place.Window)))
                notFound << QString::fromLatin1(place.Window);
            // Without a window there is nothing to search; the name is already noted and fails the
            // test after the loop.
            continue;
        }
        EXPECT_NE(window->FindComponent(QString::fromLatin1(place.Container)), nullptr)
            << place.Window << " " << place.Container;
    }
    EXPECT_EQ(notFound, QStringList());
    // The older switch panel's settings carry its buzzer type.
    const TCustomPanel* buzzer = Gui->SwitchPanelViews().Settings().Form().Panel105;
    ASSERT_EQ(buzzer->ControlCount(), 1);
    const auto* editor = dynamic_cast<TKontrolkaNastaw*>(buzzer->Controls(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FSettingIndex, 180);
}

TEST_F(WizardPages, TheNavigatorHoldsTheTwelvePagesInOrder)
{
    const char* names[]
        = { "CreatorStartPage", "CreatorPageVehicleInfo", "CreatorPageEngineInfo", "CreatorPageEngineRPM",
              "CreatorPageEngineConfig", "CreatorPageOutputControl", "CreatorPageComponents", "CreatorPageSwitchConfig",
              "CreatorPageSwitchOpts", "CreatorPageCalibration", "CreatorPageAdaptation", "CreatorFinalPage" };
    // Positions count from 0 and are what ShowWizardPage takes, so a page moved in this table
    // changes the number that callers must pass.
    const TWizardNavigator::TTable& table = Gui->Wizard().Table();
    for (std::size_t page = 0; page < table.size(); ++page) {
        ASSERT_NE(table[page].Window, nullptr) << page;
        EXPECT_EQ(table[page].Window->objectName(), names[page]);
        // The table holds the page as a plain window, so it is cast to a form and then to its
        // component base to read the owner, which must be the main window.
        EXPECT_EQ(static_cast<TComponent*>(qobject_cast<TForm*>(table[page].Window.data()))->Owner(), Gui.get());
    }
}

TEST_F(WizardPages, AMainWindowFontChangeReLaysTheSwitchOverPage)
{
    TCreatorPageSwitchConfig* page = Gui->WizardPages().SwitchConfig;
    Gui->resize(1024, 700);
    Gui->show();
    Gui->ActivatePage(Gui->tbsWizard);
    // Page 7, counted from 0, is CreatorPageSwitchConfig in the navigator's order.
    Gui->ShowWizardPage(7, 0);
    auto* rows = dynamic_cast<TControl*>(page->FindComponent(QStringLiteral("GroupBox1Slots")));
    ASSERT_NE(rows, nullptr);
    // Taken once the page is showing and before the font changes, as the starting point for the
    // comparison at the end.
    const int before = rows->Top();
    // A negative height in VCL gives the character height itself, without the internal leading.
    // Only the main window's font is set; the grid panel has to pick it up from there.
    Gui->Font()->SetHeight(-24);
    EXPECT_EQ(page->GridPanel1->Font()->Height(), -24);
    EXPECT_GT(rows->Top(), before) << "the group's caption band grows with its font";
}

} // namespace
