/*
 * Builds three hidden panels holding colour swatches and tick boxes, then copies a settings block
 * into them on demand. Data runs one way: ShowBlock reads colours at fixed offsets and asks
 * FollowedPatterns how regular the block is, and nothing here writes back to the block.
 */
#include "pages/TSwitchMirrorGrids.h"

#include "pages/FormParts.h"
#include "pages/SwitchColourEditing.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"

#include <QCheckBox>

using namespace SwitchColours;

namespace {

TCustomPanel* Grid(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    TCustomPanel* grid = FormParts::Bare(Owner, Parent, Name);
    grid->SetBounds(0, 0, 120, 24);
    grid->SetVisible(false);
    return grid;
}

TCustomPanel* Swatch(TComponent* Owner, TWinControl* Parent, const char* Name, int Left)
{
    TCustomPanel* swatch = FormParts::Bare(Owner, Parent, Name);
    swatch->SetBounds(Left, 2, 40, 20);
    return swatch;
}

TCheckBox* Tick(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* tick = FormParts::Place<TCheckBox>(Owner, Parent, Name, 0, QString(), 46, 3, 18, 18);
    tick->CheckBox()->setTristate(true);
    return tick;
}

void ShowColour(TCustomPanel* Swatch, const TUstawieniaCentralki& Block, int Offset)
{
    Swatch->SetColor(static_cast<TColor>(ToColorRef(ColourAt(Block, Offset))));
}

// A block that leaves the pattern gives the partial state, not an unticked box; this code never
// sets Qt::Unchecked.
void ShowTick(TCheckBox* Tick, bool Followed)
{
    Tick->CheckBox()->setCheckState(Followed ? Qt::Checked : Qt::PartiallyChecked);
}

} // namespace

// Members initialise in the order the header declares them, whatever the order here. The three
// grids must stay declared before the swatches and ticks, which take them as parents.
TSwitchMirrorGrids::TSwitchMirrorGrids(TComponent* Owner, TWinControl* Parent)
    : GridPanel14(Grid(Owner, Parent, "GridPanel14"))
    , GridPanel28(Grid(Owner, Parent, "GridPanel28"))
    , GridPanel4(Grid(Owner, Parent, "GridPanel4"))
    , Petrol(Swatch(Owner, GridPanel14, "Panel14", 0))
    , Gas(Swatch(Owner, GridPanel14, "Panel15", 46))
    , Level(Swatch(Owner, GridPanel28, "Panel28", 0))
    , Reserve(Swatch(Owner, GridPanel4, "Panel4", 0))
    , LevelTick(Tick(Owner, GridPanel28, "CheckBox28"))
    , ReserveTick(Tick(Owner, GridPanel4, "CheckBox4"))
{
}

void TSwitchMirrorGrids::ShowBlock(const TUstawieniaCentralki& Block)
{
    // Offsets 60 and 63 are neighbours because a colour takes three bytes.
    ShowColour(Petrol, Block, 60);
    ShowColour(Gas, Block, 63);
    ShowColour(Level, Block, 48);
    ShowColour(Reserve, Block, 0);
    const TPatterns followed = FollowedPatterns(Block);
    ShowTick(LevelTick, followed.Levels);
    ShowTick(ReserveTick, followed.Reserve);
}
