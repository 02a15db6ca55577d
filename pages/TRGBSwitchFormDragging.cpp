// The settings dialog's colour drags: a colour taken from the palette, a
// cell of the grid or a part of the large picture and dropped on another of
// them. A palette colour dropped on another swaps the two.
#include "pages/SwitchColourEditing.h"
#include "pages/TDragColorObject.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TSwitchColourGrid.h"
#include "pages/TSwitchPaletteGrid.h"
#include "platform/vcl/TControlDrag.h"
#include "platform/vcl/TDragTarget.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TMouse.h"

using namespace SwitchColours;

// Sets up both ends of a colour drag. The two grids get the press and move handlers that start
// one, while Image2 gets only a drop target here, although StartColourDrag accepts it as a source
// too. On the receiving end, ColourDragOver decides whether a spot takes the colour and
// ColourDragDrop stores it.
void TRGBSwitchForm::BindColourDrags()
{
    for (TControl* control : std::initializer_list<TControl*>{ GridPanel2, GridPanel7 }) {
        control->OnMouseDown = TMouseEvent(this, &TRGBSwitchForm::ColourMouseDown);
        control->OnMouseMove = TMouseMoveEvent(this, &TRGBSwitchForm::ColourMouseMove);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{ GridPanel2, GridPanel7, Image2 }) {
        auto* target = new TDragTarget(control);
        // The loop variable is captured by value, so each target keeps its own control after the
        // loop has moved on.
        target->OnDragOver = [this, control](const TDragControlObject& Source, int X, int Y) {
            return ColourDragOver(control, Source, X, Y);
        };
        target->OnDragDrop = [this, control](const TDragControlObject& Source, int X, int Y) {
            ColourDragDrop(control, Source, X, Y);
        };
    }
}

void TRGBSwitchForm::ColourMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft && Button != mbRight)
        return;
    // A press only records where it happened; the drag waits until a move has gone far enough.
    FDragFrom = Sender;
    FDragFromAt = QPoint(X, Y);
}

void TRGBSwitchForm::ColourMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    StartColourDrag(Sender, Shift, X, Y);
}

bool TRGBSwitchForm::StartColourDrag(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // The distance is compared squared, which avoids a square root. With a threshold of 5, a move
    // by 3 and 4 gives 25, which is not below 25, so the drag starts.
    const QPoint moved = QPoint(X, Y) - FDragFromAt;
    if (Sender != FDragFrom || !Shift.Contains(ssLeft)
        || moved.x() * moved.x() + moved.y() * moved.y() < Mouse::DragThreshold * Mouse::DragThreshold)
        return false;
    // Forgetting the press lets it start one drag at most; a press that hit no colour is not tried
    // again on later moves.
    FDragFrom = nullptr;
    TDragColorObject::TSource source;
    std::uint32_t colour = 0;
    QWidget* control = nullptr;
    if (Sender == GridPanel2) {
        // The cell is looked up where the button went down, since the pointer may have reached a
        // neighbouring cell by now.
        source.Palette = GridPanel2->CellAt(FDragFromAt.x(), FDragFromAt.y());
        if (source.Palette < 0)
            return false;
        colour = GridPanel2->Colours[source.Palette];
        control = GridPanel2;
    } else if (Sender == GridPanel7) {
        if (!GridPanel7->ColourCellAt(FDragFromAt.x(), FDragFromAt.y(), source.Column, source.Row))
            return false;
        colour = ToColorRef(ColourAt(FBlock, CellOffset(source.Column, source.Row)));
        control = GridPanel7;
    } else if (Sender == Image2) {
        source.Part = FHovered;
        if (source.Part < 0)
            return false;
        colour = ToColorRef(ColourAt(FBlock, PartOffset(source.Part)));
        control = Image2;
    } else {
        return false;
    }
    TControlDrag::BeginDrag(std::make_unique<TDragColorObject>(control, colour, source),
        control->mapToGlobal(QPoint(X, Y)));
    return true;
}

bool TRGBSwitchForm::ColourDragOver(const QWidget* Target, const TDragControlObject& Source, int X, int Y) const
{
    // Drags of other kinds are refused here, which the unchecked cast in ColourDragDrop relies on.
    const auto* dragged = dynamic_cast<const TDragColorObject*>(&Source);
    if (!dragged || !Source.Control())
        return false;
    const TDragColorObject::TSource& from = dragged->Source();
    if (Target == GridPanel2) {
        const int cell = GridPanel2->CellAt(X, Y);
        // The Off cell can be neither overwritten nor moved within the palette, and a cell does
        // not accept its own colour.
        return cell >= 0 && cell != TSwitchPaletteGrid::Off && cell != from.Palette
            && from.Palette != TSwitchPaletteGrid::Off;
    }
    if (Target == GridPanel7) {
        int column, row;
        return GridPanel7->ColourCellAt(X, Y, column, row) && (column != from.Column || row != from.Row);
    }
    if (Target == Image2) {
        const int part = PartAt(X, Y);
        return part >= 0 && part != FHovered;
    }
    return false;
}

void TRGBSwitchForm::ColourDragDrop(const QWidget* Target, const TDragControlObject& Source, int X, int Y)
{
    const auto& dragged = static_cast<const TDragColorObject&>(Source);
    const std::uint32_t colour = dragged.Colour();
    if (Target == GridPanel2) {
        const int cell = GridPanel2->CellAt(X, Y);
        // The old colour must be read before the overwrite, for the swap below. The index is used
        // unchecked, counting on ColourDragOver having refused points outside the cells.
        const std::uint32_t old = GridPanel2->Colours[cell];
        GridPanel2->Colours[cell] = colour;
        const int from = dragged.Source().Palette;
        // Only a drag from the palette swaps: red from cell 3 dropped on blue in cell 7 leaves 7
        // red and 3 blue. A colour from the grid or the picture just replaces the old one.
        if (from >= 0 && old != colour)
            GridPanel2->Colours[from] = old;
        GridPanel2->Invalidate();
    } else if (Target == GridPanel7) {
        int column, row;
        if (GridPanel7->ColourCellAt(X, Y, column, row))
            ColourCell(column, row, FromColorRef(colour));
    } else if (Target == Image2) {
        SetPartColour(PartAt(X, Y), FromColorRef(colour));
    }
}
