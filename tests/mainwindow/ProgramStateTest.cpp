// The controller page's program state: the boot loader's option byte, 0 in
// firmware and 255 before any identification.
#include "GuiFixture.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TCustomPanel.h"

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

} // namespace
