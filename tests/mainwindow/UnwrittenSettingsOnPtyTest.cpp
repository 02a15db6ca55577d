// Settings edits that never reached the controller on the paced
// pseudo-terminal: a step lost to a controller that fell silent and one made
// while the program searches are each named to the user, and once the
// controller answers again the editor shows what it stores.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyGridPanel.h"
#include "controls/TSpinner.h"
#include "mainwindow/TSettingEditors.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

constexpr int SwitchRpm = 36;

class UnwrittenSettingsOnPty : public GuiOnPtyFixture {};

TEST_F(UnwrittenSettingsOnPty, EditsThatNeverReachedTheControllerAreNamed)
{
    ScriptedDialogs dialogs;
    Connect();
    Gui->PageControlMain->SetActivePage(Gui->tbsTrybZaawansowany);
    Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(1));
    TKontrolkaNastaw* editor = Gui->SettingEditors().Find(SwitchRpm, Gui->grdpnlPrzelaczenieGaz);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Spinner()->isVisible() && editor->Spinner()->isEnabled(); }));
    QLineEdit* field = editor->Spinner()->Edit()->LineEdit();
    const QString name = QStringLiteral("«Обороты переключения»");
    const auto told = [&](const QString& Words) {
        return QTest::qWaitFor(
            [&] {
                return std::any_of(dialogs.Messages().begin(), dialogs.Messages().end(),
                    [&](const auto& Message) { return Message.text.contains(Words) && Message.text.contains(name); });
            },
            PtyConnectWait);
    };

    // A step the silent controller never confirms: named once the link
    // gives up on it.
    const int stored = Stored(SwitchRpm);
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    QTest::keyClick(field, Qt::Key_Up);
    ASSERT_NE(editor->Value(), stored);
    ASSERT_TRUE(told(QStringLiteral("подтвердил"))) << dialogs.Messages().size();
    ASSERT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Поиск контроллера"));

    // A step back while the program searches goes nowhere, and says so.
    const std::size_t before = dialogs.Messages().size();
    const int was = editor->Value();
    QTest::keyClick(field, Qt::Key_Down);
    const int edited = editor->Value();
    ASSERT_NE(edited, was);
    ASSERT_TRUE(told(QStringLiteral("не отвечает")));
    EXPECT_EQ(dialogs.Messages().size(), before + 1);

    // The controller back on the same terminal: the editor shows its value.
    Line.WithController([](SimController& Sim) { Sim.Faults().Recover(); });
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Value() == Stored(SwitchRpm); }, PtyConnectWait))
        << editor->Value() << " " << Stored(SwitchRpm);
    EXPECT_NE(Stored(SwitchRpm), edited) << "the edit made while searching was not sent";
}

} // namespace
