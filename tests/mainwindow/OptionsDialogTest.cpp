// The options dialog as the main window runs it: changes take effect at
// once, Cancel brings back everything as the dialog found it, factory
// settings, and what the options file gives back.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TOptionsDialogLink.h"
#include "pages/TFrmUstawieniaProgramu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/THotKeyEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr std::int32_t CtrlF5 = 0x20074;

class OptionsDialog : public GuiFixture {
protected:
    TFrmUstawieniaProgramu& Dialog() { return Gui->OptionsDialog().Dialog(); }
    static void Click(TCheckBox* Box)
    {
        QTest::mouseClick(Box->CheckBox(), Qt::LeftButton, {}, QPoint(6, Box->CheckBox()->height() / 2));
    }
    static void Click(TButton* Button)
    {
        QTest::mouseClick(Button->Button(), Qt::LeftButton, {}, Button->Button()->rect().center());
    }
    void CaptureCtrlF5(int Row)
    {
        QLineEdit* field = Dialog().Row(Row).Edit->LineEdit();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClick(field, Qt::Key_F5, Qt::ControlModifier);
    }
    void Open() { MenuClicks::Click(Gui->menuUstawieniaProgramu); }
};

TEST_F(OptionsDialog, CancelAfterChangesAsksAndRestoresEveryOption)
{
    Gui->LoadCurrentProgramOptions();
    const TProgramOptions before = Gui->ProgramOptions();
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        Click(Dialog().cbxUruchom1Program);
        Click(Dialog().CheckBox3);
        CaptureCtrlF5(0);
        // Each change is in force while the dialog is open.
        EXPECT_TRUE(Gui->ProgramOptions().SeveralInstances);
        EXPECT_TRUE(OpenKey()->ReadBoolDef("33", false)) << "a second copy started now sees it";
        EXPECT_FALSE(Model().DigitalSwitchPanel);
        EXPECT_EQ(Gui->ProgramOptions().HotKeys[0], CtrlF5);
        return mrCancel;
    });
    dialogs.Answer(IDOK);
    Open();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(107));
    EXPECT_EQ(Gui->ProgramOptions(), before);
    EXPECT_FALSE(OpenKey()->ReadBoolDef("33", true));
    EXPECT_TRUE(Model().DigitalSwitchPanel);
}

TEST_F(OptionsDialog, CancellingTheQuestionKeepsTheDialogOpen)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        Click(Dialog().chbxMapClearAsk);
        return mrCancel;
    });
    dialogs.Answer(IDCANCEL);
    dialogs.AnswerForm([&](TForm&) {
        EXPECT_TRUE(Dialog().chbxMapClearAsk->Checked()) << "the change is still there";
        Click(Dialog().Button2);
        return Dialog().ModalResult();
    });
    Open();
    EXPECT_EQ(dialogs.Forms().size(), 2u);
    EXPECT_TRUE(Gui->ProgramOptions().ClearMapsWithoutAsking);

    // Closed without a change: nothing to ask.
    dialogs.AnswerForm([](TForm&) { return mrCancel; });
    Open();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(OptionsDialog, FactorySettingsAskFirst)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        CaptureCtrlF5(5);
        Click(Dialog().chbxKomunikatZamkniecia);
        Click(Dialog().btnUstawieniaFabryczne);
        EXPECT_EQ(Dialog().Row(5).Code, 0u);
        EXPECT_TRUE(Dialog().chbxKomunikatZamkniecia->Checked());
        Click(Dialog().Button2);
        return Dialog().ModalResult();
    });
    dialogs.Answer(IDOK);
    Open();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(39));
    EXPECT_EQ(Gui->ProgramOptions(), TProgramOptions());
}

TEST_F(OptionsDialog, TheOptionsFileGivesBackWhatWasTaken)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        CaptureCtrlF5(9);
        Click(Dialog().Button2);
        return Dialog().ModalResult();
    });
    Open();
    Gui->SaveCurrentProgramOptions();
    EXPECT_EQ(OpenKey()->ReadIntegerDef("H_KEY_9", 0), CtrlF5);

    // A hot key without a name and one stored as text: shown as far as
    // they go, taken as none.
    OpenKey()->WriteInteger("H_KEY_1", 0x200E9);
    OpenKey()->WriteString("H_KEY_2", "Ctrl+A");
    Gui->LoadCurrentProgramOptions();
    dialogs.AnswerForm([&](TForm&) {
        EXPECT_EQ(Dialog().Row(9).Edit->Text(), QStringLiteral("Ctrl+F5"));
        EXPECT_EQ(Dialog().Row(1).Edit->Text(), QStringLiteral("Ctrl+"));
        EXPECT_EQ(Dialog().Row(2).Code, 0u);
        return mrCancel;
    });
    Open();
    EXPECT_EQ(Gui->ProgramOptions().HotKeys[9], CtrlF5);
}

} // namespace
