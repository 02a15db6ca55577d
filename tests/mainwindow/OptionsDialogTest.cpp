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
#include "platform/vcl/TQtDialogs.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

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
    // Tab from wherever the focus is until it reaches Button, then Enter.
    void EnterOn(TButton* Button)
    {
        for (int tab = 0; tab < 40 && QApplication::focusWidget() != Button->Button(); ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Button->Button());
        QTest::keyClick(Button->Button(), Qt::Key_Return);
    }
    void Open()
    {
        if (!Gui->isVisible()) {
            Gui->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        }
        MenuClicks::Click(Gui->menuUstawieniaProgramu);
    }
};

// The dialog runs modally as the program runs it, the user's steps played
// inside its loop, one set for each run; every question asked meanwhile
// answers from the script and notes whether the dialog stood under it.
class ModalRun : public ScriptedDialogs {
public:
    explicit ModalRun(TForm& Dialog) : FDialog(Dialog) {}
    void Steps(std::function<void()> Steps) { FSteps.push_back(std::move(Steps)); }
    int ShowModal(TForm* Form) override
    {
        ++Runs;
        std::function<void()> steps = [Form] {
            ADD_FAILURE() << "the dialog came back";
            Form->hide();
        };
        if (!FSteps.empty()) {
            steps = std::move(FSteps.front());
            FSteps.pop_front();
        }
        QTimer::singleShot(0, Form, steps);
        return TQtDialogs().ShowModal(Form);
    }
    int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override
    {
        ShownUnderQuestion.push_back(FDialog.isVisible());
        return ScriptedDialogs::MessageBox(Parent, Text, Caption, Flags);
    }

    int Runs = 0;
    std::vector<bool> ShownUnderQuestion;

private:
    TForm& FDialog;
    std::deque<std::function<void()>> FSteps;
};

// "Отмена" clicked, or reached by Tab and pressed with Enter: the changes are
// dropped after the question, never kept as by "Готово".
TEST_F(OptionsDialog, CancelAfterChangesAsksAndRestoresEveryOption)
{
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        { "clicked", [this] { Click(Dialog().btnZamknijOkno); } },
        { "Enter on it", [this] { EnterOn(Dialog().btnZamknijOkno); } },
    };
    Gui->LoadCurrentProgramOptions();
    const TProgramOptions before = Gui->ProgramOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalRun run(Dialog());
        run.Steps([&] {
            Click(Dialog().cbxUruchom1Program);
            Click(Dialog().CheckBox3);
            CaptureCtrlF5(0);
            // Each change is in force while the dialog is open.
            EXPECT_TRUE(Gui->ProgramOptions().SeveralInstances);
            EXPECT_TRUE(OpenKey()->ReadBoolDef("33", false)) << "a second copy started now sees it";
            EXPECT_FALSE(Model().DigitalSwitchPanel);
            EXPECT_EQ(Gui->ProgramOptions().HotKeys[0], CtrlF5);
            c.cancel();
        });
        run.Answer(IDOK);
        Open();
        ASSERT_EQ(run.Messages().size(), 1u);
        EXPECT_EQ(run.Messages()[0].text, Gui->LanguageModule()->GetMessageText(107));
        EXPECT_EQ(run.ShownUnderQuestion, std::vector<bool>{ true });
        EXPECT_FALSE(Dialog().isVisible());
        EXPECT_EQ(Gui->ProgramOptions(), before);
        EXPECT_FALSE(OpenKey()->ReadBoolDef("33", true));
        EXPECT_TRUE(Model().DigitalSwitchPanel);
    }
}

TEST_F(OptionsDialog, CancellingTheQuestionKeepsTheDialogOpen)
{
    ModalRun run(Dialog());
    run.Steps([&] {
        Click(Dialog().chbxMapClearAsk);
        // "Anuluj" asks; Cancel keeps the dialog as it is.
        Click(Dialog().btnZamknijOkno);
        EXPECT_TRUE(Dialog().isVisible());
        EXPECT_TRUE(Dialog().chbxMapClearAsk->Checked()) << "the change is still there";
        Click(Dialog().Button2);
    });
    run.Answer(IDCANCEL);
    Open();
    EXPECT_EQ(run.Runs, 1) << "the dialog never closed in between";
    EXPECT_EQ(run.ShownUnderQuestion, std::vector<bool>{ true });
    EXPECT_TRUE(Gui->ProgramOptions().ClearMapsWithoutAsking);

    // Closed without a change: nothing to ask.
    run.Steps([&] { Click(Dialog().btnZamknijOkno); });
    Open();
    EXPECT_EQ(run.Messages().size(), 1u);
    EXPECT_FALSE(Dialog().isVisible());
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
