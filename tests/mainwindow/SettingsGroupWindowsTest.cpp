// The ten settings-group windows: opened from their editors' details
// buttons, with their editors and texts in both languages, closed by Escape.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyGridPanel.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

// Windows() is the expected state, written out by hand. EditorsIn() reads the actual one from the
// editor registry, and OpenFrom() reaches a window the way a user does, by a click on the main
// window.
class SettingsGroupWindows : public GuiFixture {
protected:
    // The opening setting need not come first in the list: the FrmFiltrObrotow row starts with 243
    // but opens from 3.
    struct Window {
        TForm* form;
        int details; // the setting whose details button opens it
        std::vector<int> settings;
    };
    // Each row's settings are compared with EditorsIn() as ordered vectors, so both order and
    // repeats count. FrmAdaptacja lists 190 twice because two of its editors carry that setting.
    std::vector<Window> Windows()
    {
        return {
            { Gui->FrmTypSilnika, 0, { 0, 7, 20, 21, 22 } },
            { Gui->FrmTypWtrysku, 4, { 4, 1, 2 } },
            { Gui->FrmFiltrObrotow, 3, { 243, 3, 181 } },
            { Gui->FrmAdaptacja, 184, { 184, 189, 190, 190, 242, 185, 186 } },
            { Gui->FrmDzwiekPrzelaczenia, 39, { 39, 180 } },
            { Gui->FrmOpoznieniePrzelaczenia, 34, { 34, 38, 113 } },
            { Gui->FrmSzybkiStart, 177, { 177, 178 } },
            { Gui->FrmPodrzewanieWtryskiwaczy, 37, { 37, 35 } },
            { Gui->FrmOpcjePrzyspieszenia, 57, { 57, 59, 58, 240, 60, 245 } },
            { Gui->FrmDotryskiBenzynowe, 248, { 248, 249, 250, 251 } },
        };
    }
    std::vector<int> EditorsIn(TForm* Form)
    {
        // The result keeps the registry's order and does not merge duplicates. The window need not
        // be open, because an editor's window() is known while the form is still hidden.
        std::vector<int> settings;
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
            if (editor->window() == Form)
                settings.push_back(editor->FSettingIndex);
        return settings;
    }
    // The details button of an editor of the setting on the settings pages.
    void OpenFrom(int Setting)
    {
        // A setting can have one editor on the main window and another in its group window, as
        // setting 0 does, so the index alone is not enough. isVisibleTo(editor) ignores hidden
        // ancestors, so an editor on a tab that is not in front still qualifies.
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
            if (editor->FSettingIndex == Setting && editor->window() == Gui.get()
                && editor->DetailsButton()->isVisibleTo(editor)) {
                Reveal(editor);
                QTest::mouseClick(editor->DetailsButton(), Qt::LeftButton);
                return;
            }
        // This failure does not stop the caller. The test runs on to its own next check, so expect
        // a second failure after this one.
        ADD_FAILURE() << "no details button for " << Setting;
    }
};

TEST_F(SettingsGroupWindows, EachOpensFromItsDetailsButtonWithItsEditorsAndClosesOnEscape)
{
    Model().UpdateSettingsAvailability();
    Gui->show();
    for (const Window& w : Windows()) {
        SCOPED_TRACE(w.form->Name().toStdString());
        // Checked before the first opening and again after the second, so a window that gains,
        // loses or reorders editors by being shown is caught.
        EXPECT_EQ(EditorsIn(w.form), w.settings);
        OpenFrom(w.details);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form));
        EXPECT_EQ(w.form->Caption(), Gui->LanguageModule()->GetWindowTitle(w.form->Tag()));
        QTest::keyClick(w.form, Qt::Key_Escape);
        // The window may hide some time after the key press, so the test polls for up to 30
        // seconds and goes on as soon as it is hidden.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.form->isVisible(); }, 30000));
        // Reopened it shows the same editors with the current values.
        OpenFrom(w.details);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form));
        EXPECT_EQ(EditorsIn(w.form), w.settings);
        w.form->Close();
    }
}

TEST_F(SettingsGroupWindows, TheBuzzerTestButtonRunsTheMenusTestAndFollowsItsEnabling)
{
    // It must exist before the button is clicked, because the message is read back from it at the
    // end.
    ScriptedDialogs dialogs;
    TFrmDzwiekPrzelaczenia& window = *Gui->FrmDzwiekPrzelaczenia;
    Gui->show();
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The order matters: the loop ends with archive mode off, which leaves the button enabled for
    // the click below.
    for (const bool archive : { true, false }) {
        Model().SetArchiveMode(archive);
        Gui->ApplyFileModeToControls();
        // Agreement with the menu item alone would also hold if both stayed enabled all the time.
        // The second check fixes the direction: archive mode on means disabled.
        EXPECT_EQ(window.btnTestBuzzera->Enabled(), Gui->menuTestBeepera->Enabled());
        EXPECT_EQ(window.btnTestBuzzera->Enabled(), !archive);
    }
    // No controller answers: the test says so, as the menu's does.
    QTest::mouseClick(window.btnTestBuzzera->Button(), Qt::LeftButton);
    // The size is asserted because the next line indexes the first message.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONWARNING);
}

TEST_F(SettingsGroupWindows, TheEngineTypeWindowShowsTheGroupOfTheType)
{
    struct Case {
        int type;
        // Types 0 and 3 show neither panel, 1 shows only the turbo panel and 2 only the
        // Valvetronic one.
        bool turbo, valvetronic;
    } cases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true }, { 3, false, false } };
    for (const Case& c : cases) {
        Model().Settings[0] = static_cast<std::uint8_t>(c.type);
        Model().UpdateSettingsAvailability();
        OpenFrom(0);
        TFrmTypSilnika& window = *Gui->FrmTypSilnika;
        // isVisibleTo() tells whether the panel would show along with its window, so no wait for
        // exposure is needed here.
        EXPECT_EQ(window.pnlTurbo->isVisibleTo(&window), c.turbo) << c.type;
        EXPECT_EQ(window.pnlValvetronic->isVisibleTo(&window), c.valvetronic) << c.type;
        EXPECT_EQ(window.rchedtKomunikat->Text(), Gui->LanguageModule()->GetMessageText(48));
        window.Close();
    }
}

TEST_F(SettingsGroupWindows, EveryEditorHasItsTextsInBothLanguages)
{
    for (int language : { 3, 17 }) {
        // A failed load ends the test, since the checks below would otherwise read texts of
        // another language.
        ASSERT_TRUE(Gui->LanguageModule()->LoadLanguage(language));
        Gui->RefreshSettingControls();
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors()) {
            const int tag = TSettingEditors::TagIndex(*editor);
            // A leading square bracket is taken as the mark of a text that was not found. The
            // language and the editor's tag are printed to locate it.
            EXPECT_FALSE(editor->Caption().startsWith(u'[')) << language << " " << tag;
            EXPECT_FALSE(editor->Hint().startsWith(u'[')) << language << " " << tag;
            // The hint is checked only where the editor offers its details button.
            if (editor->DetailsButton()->isVisibleTo(editor)) {
                EXPECT_FALSE(editor->DetailsButton()->Hint().startsWith(u'[')) << language << " " << tag;
            }
        }
        for (const Window& w : Windows())
            EXPECT_FALSE(Gui->LanguageModule()->GetWindowTitle(w.form->Tag()).isEmpty()) << w.form->Tag();
    }
}

} // namespace
