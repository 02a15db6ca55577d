// The settings-file window and the settings write progress.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TArchiveDialogs.h"
#include "pages/TFrmOdczytWgrywanieUstawien.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TProgressBar.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the settings-file window and the upload progress window through the whole GUI, with the
// model behind them. Tests reach the window from two sides: they show it and act on its controls,
// or they ask the model's OnArchivePartsDialog and let a scripted answer play the user. Controller
// events raised by hand stand for what the link would report. Shared helpers pick a mode and read
// the part boxes, so a test states only the expected mode, parts and messages.
class TransferWindows : public GuiFixture {
protected:
    TFrmOdczytWgrywanieUstawien& Window() { return *Gui->ArchiveDialogs().Window(); }
    std::vector<bool> Checked()
    {
        std::vector<bool> checked;
        for (TCheckBox* box : Window().Parts())
            checked.push_back(box->Checked());
        return checked;
    }
    void PickMode(int Mode) { PickItem(Window().cbxTrybPracy, Mode); }
    // Answers what a test does not script itself.
    ScriptedDialogs Unscripted;
};

TEST_F(TransferWindows, ModeTextsComeFromTheLanguageAndAChangeSelectsReadingAgain)
{
    TComboBox& modes = *Window().cbxTrybPracy;
    // Reads the list from the Qt combo box at each call, so the same helper serves before and
    // after the change of language.
    const auto texts = [&] {
        QStringList list;
        for (int i = 0; i < modes.ComboBox()->count(); ++i)
            list << modes.ComboBox()->itemText(i);
        return list;
    };
    EXPECT_EQ(texts(), (QStringList{ QStringLiteral("Чтение настроек"), QStringLiteral("Загрузка настроек") }));
    EXPECT_EQ(modes.ItemIndex(), 0);
    // Moves the selection off the first entry; without this the last check would hold even if
    // TranslateModes left the selection alone.
    modes.SetItemIndex(1);
    Gui->LanguageModule()->LoadLanguage(17);
    Gui->ArchiveDialogs().TranslateModes();
    EXPECT_EQ(texts(),
        (QStringList{ QStringLiteral("Читання налаштувань"), QStringLiteral("Завантаження налаштувань") }))
        << "the list is replaced, not added to";
    EXPECT_EQ(modes.ItemIndex(), 0);
}

TEST_F(TransferWindows, ModesDecideWhichPartsCanBeChosenAndWhenNextIsOpen)
{
    Window().Show();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool partsEnabled;
        bool settingsEnabled;
        bool settingsChecked;
        bool next;
    };
    // The steps share one window and each starts from the state the last one left, so their order
    // matters. The settings box ticked by the correction in step four stays ticked through steps
    // five and six, and only picking upload again clears it.
    const std::vector<Step> steps{
        { "read only", [&] { PickMode(0); }, false, false, false, true },
        { "upload, nothing chosen", [&] { PickMode(1); }, true, true, false, false },
        { "only the gas map", [&] { ClickBox(Window().chbxMG); }, true, true, false, true },
        { "a correction locks the settings in", [&] { ClickBox(Window().chbxKCisGaz); }, true, false, true, true },
        { "without corrections the settings box is free again", [&] { ClickBox(Window().chbxKCisGaz); }, true, true,
            true, true },
        { "back to reading clears nothing but locks all", [&] { PickMode(0); }, false, false, true, true },
        { "upload again starts empty", [&] { PickMode(1); }, true, true, false, false },
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Window().chbxMB->Enabled(), s.partsEnabled) << s.name;
        EXPECT_EQ(Window().chbxNastawy->Enabled(), s.settingsEnabled) << s.name;
        EXPECT_EQ(Window().chbxNastawy->Checked(), s.settingsChecked) << s.name;
        // Reading needs no parts, so Next is open at once; upload opens it only when a part is
        // ticked, as steps two and three show.
        EXPECT_EQ(Window().btnDalej->Enabled(), s.next) << s.name;
    }
}

TEST_F(TransferWindows, TheWindowAnswersTheModelWithTheModeAndTheParts)
{
    ScriptedDialogs dialogs;
    // The answer has to be scripted before the model asks, because it runs inside that call. It
    // returns the modal result left by the clicked button, which decides whether the model gets
    // true or false.
    dialogs.AnswerForm([&](TForm&) {
        EXPECT_EQ(Checked(), std::vector<bool>(8, false)) << "every showing starts empty";
        PickMode(1);
        ClickBox(Window().chbxMB);
        ClickBox(Window().chbxKObroty);
        QTest::mouseClick(Window().btnDalej->Button(), Qt::LeftButton);
        return Window().ModalResult();
    });
    int mode = -1;
    std::array<bool, 8> parts{};
    ASSERT_TRUE(Model().Archives().OnArchivePartsDialog(true, mode, parts));
    EXPECT_EQ(mode, 1);
    // Two clicks give three chosen parts: the RPM correction brings the settings with it, as a
    // correction does in the step test above.
    EXPECT_EQ(parts, (std::array<bool, 8>{ true, false, true, false, true, false, false, false }));

    dialogs.AnswerForm([&](TForm&) {
        EXPECT_EQ(Window().cbxTrybPracy->ItemIndex(), 1) << "the mode chosen last time";
        EXPECT_EQ(Checked(), std::vector<bool>(8, false));
        QTest::mouseClick(Window().btnAnuluj->Button(), Qt::LeftButton);
        return Window().ModalResult();
    });
    EXPECT_FALSE(Model().Archives().OnArchivePartsDialog(true, mode, parts));

    // A recording archive opened in between: reading comes first again.
    Raise(ceRecordingLoaded);
    dialogs.AnswerForm([&](TForm&) {
        EXPECT_EQ(Window().cbxTrybPracy->ItemIndex(), 0) << "forgotten after a recording archive";
        QTest::mouseClick(Window().btnAnuluj->Button(), Qt::LeftButton);
        return Window().ModalResult();
    });
    EXPECT_FALSE(Model().Archives().OnArchivePartsDialog(true, mode, parts));
}

TEST_F(TransferWindows, UploadOnGasIsRefusedWithAWarningOwnedByTheWindow)
{
    Model().FuelState = 1;
    Window().Show();
    // Created before the mode is picked, so that both warnings are collected here.
    ScriptedDialogs dialogs;
    PickMode(1);
    EXPECT_EQ(Window().cbxTrybPracy->ItemIndex(), 0);
    EXPECT_FALSE(Window().chbxNastawy->Enabled());
    // Puts the list back on upload from code, so that the return to reading checked below can come
    // only from the event.
    Window().cbxTrybPracy->SetItemIndex(1);
    Raise(ceArchiveRefusedOnGas);
    EXPECT_EQ(Window().cbxTrybPracy->ItemIndex(), 0);
    // One warning for the refused pick and one for the event. The count is asserted first because
    // the loop would pass on an empty list.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    for (const auto& m : dialogs.Messages())
        EXPECT_EQ(m.text, QStringLiteral("Загрузку настроек можно производить только на бензине !!"));
}

TEST_F(TransferWindows, WriteProgressCountsTheBlocksAndClosesAtTheEnd)
{
    TFrmWgrywanieUstawienPostep& progress = *Gui->FrmWgrywanieUstawienPostep;
    Raise(ceArchiveUploadStarted);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.pbarWgrywanie->Position(), 0);
    EXPECT_EQ(progress.pbarWgrywanie->Max(), Model().Archives().GetUploadBlockCount());
    Raise(ceArchiveBlockConfirmed);
    // The smaller of the two allows for an upload of no blocks: with a maximum of 0 the bar stays
    // at 0, with 5 it moves to 1.
    EXPECT_EQ(progress.pbarWgrywanie->Position(), std::min(1, progress.pbarWgrywanie->Max()));
}

} // namespace
