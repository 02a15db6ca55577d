// The controller commands of the menus against the simulated controller over
// the paced pseudo-terminal, connected from the connection menu: what the
// controller receives after each answer to the confirmation.
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QTest>

namespace {

using TCommand = std::pair<uint8_t, QByteArray>;

class CommandsOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        TMenuItem* item = OfferThePtyPort();
        ASSERT_NE(item, nullptr);
        MenuClicks::Click(item);
        ASSERT_TRUE(LiveDataFlow());
    }
    std::vector<TCommand> Received()
    {
        std::vector<TCommand> commands;
        Line.WithController([&](SimController& Sim) { commands = Sim.Memory().Commands; });
        return commands;
    }

    // Answers what a test does not script itself.
    ScriptedDialogs Unscripted;
};

TEST_F(CommandsOnPty, EachCommandReachesTheControllerOnlyWhenConfirmed)
{
    const auto one = [](uint8_t Message, char Argument) { return TCommand{ Message, QByteArray(1, Argument) }; };
    struct Case {
        const char* name;
        TComponent* command;
        int answer; // 0: no question
        std::vector<TCommand> sent;
    };
    const Case cases[] = {
        { "erase errors, OK", Gui->ErrorsPage().btnKasujBledy, IDOK, { one(9, 0) } },
        { "erase errors, Cancel", Gui->ErrorsPage().btnKasujBledy, IDCANCEL, {} },
        { "factory settings, OK", Gui->Nastawyfabryczne1, IDOK, { one(3, 0) } },
        { "factory settings, Cancel", Gui->Nastawyfabryczne1, IDCANCEL, {} },
        { "forced gas, OK", Gui->menuSzybkiGaz, IDOK, { one(24, 1) } },
        { "forced gas, Cancel", Gui->menuSzybkiGaz, IDCANCEL, {} },
        { "forced petrol, OK", Gui->menuSzybkaBenzyna, IDOK, { one(24, 0) } },
        { "forced petrol, Cancel", Gui->menuSzybkaBenzyna, IDCANCEL, {} },
        { "beeper test: sound 3", Gui->menuTestBeepera, 0, { one(17, 2) } },
        { "tightness test, engine stopped", Gui->menuTestSzczelnosci, 0, { one(20, 0) } },
    };
    std::vector<TCommand> expected = Received();
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.Answer(c.answer);
        // The switch type at its default: factory settings ask once.
        Model().Settings[112] = Model().Limits[112 * 4];
        Use(c.command);
        EXPECT_EQ(dialogs.Messages().size(), c.answer ? 1u : 0u) << c.name;
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
        // Commands go out in order: what the next case finds proves that a
        // refused one never followed.
        ASSERT_TRUE(WaitFor([&] { return Received().size() >= expected.size(); })) << c.name;
        EXPECT_EQ(Received(), expected) << c.name;
    }
}

} // namespace
