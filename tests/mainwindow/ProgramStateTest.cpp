// The controller page's program state: the boot loader's option byte, 0 in
// firmware and 255 before any identification; also as a simulated boot
// loader reports it over the line.
#include "GuiFixture.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TCustomPanel.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"

#include <QTest>

namespace {

using ProgramState = GuiFixture;

TEST_F(ProgramState, BootLoaderOptionByteNamesTheState)
{
    struct Case {
        int Kind;
        std::uint8_t Option;
        TColor Colour;
        int Text;
    };
    // Text 0: an empty panel.
    const Case cases[] = {
        { 0, 99, clLime, 39 },  // firmware runs: its option byte counts as 0
        { 1, 2, clRed, 41 },    // bit 1
        { 1, 1, clRed, 40 },    // bit 0
        { 1, 3, clRed, 41 },    // bit 1 first
        { 1, 4, clRed, 86 },    // any other
        { 1, 255, clWhite, 0 }, // none
    };
    for (const Case& c : cases) {
        Model().FirstBlock[TIdentyfikacjaSterownika::Kind] = static_cast<std::uint8_t>(c.Kind);
        Model().FirstBlock[42] = c.Option;
        Model().SetActiveInfoBlock(false);
        Raise(ceIdentified);
        EXPECT_EQ(Gui->pnlStanProgramu->Color(), c.Colour) << int(c.Option);
        EXPECT_EQ(Gui->pnlStanProgramu->Caption(),
            c.Text ? Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, c.Text, 3)) : QString())
            << int(c.Option);
    }
}

struct BootLoaderState {
    std::uint8_t Option;
    TColor Colour;
    int Text; // 0: an empty panel
};

class ProgramStateFromBootLoader : public GuiFixture, public ::testing::WithParamInterface<BootLoaderState> {
protected:
    SimController Sim;
};

TEST_P(ProgramStateFromBootLoader, TheConnectedBootLoaderNamesItsState)
{
    const BootLoaderState state = GetParam();
    QByteArray identification = Sim.Identification();
    identification[TIdentyfikacjaSterownika::Kind] = 1;
    identification[42] = static_cast<char>(state.Option);
    Sim.SetIdentification(identification);
    Gui->MorvConnection1->SetCommPort(new SimCommPort(Gui->MorvConnection1, &Sim));
    ASSERT_TRUE(Gui->MorvConnection1->Open());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 4; }, 60000)) << "the boot loader's mode";

    EXPECT_EQ(Model().BootLoaderOptionByte(), state.Option);
    EXPECT_EQ(Gui->pnlStanProgramu->Color(), state.Colour);
    EXPECT_EQ(Gui->pnlStanProgramu->Caption(),
        state.Text ? Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, state.Text, 3)) : QString());
    EXPECT_TRUE(Gui->FirmwareMode());
}

INSTANTIATE_TEST_SUITE_P(States, ProgramStateFromBootLoader,
    ::testing::Values(BootLoaderState{ 0, clLime, 39 }, // a whole program
        BootLoaderState{ 255, clWhite, 0 },             // nothing to say
        BootLoaderState{ 1, clRed, 40 },                // checksum
        BootLoaderState{ 2, clRed, 41 },                // loading
        BootLoaderState{ 3, clRed, 41 },                // loading goes first
        BootLoaderState{ 0x84, clRed, 86 }));           // another error

} // namespace
