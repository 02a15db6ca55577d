// A TAdvStringGrid's check boxes, the owner's veto of a user's edit and the
// pointer's shape per cell.
#include "platform/vcl/TAdvStringGrid.h"

#include <QScopedValueRollback>
#include <QTableWidget>

namespace {

// The state last set or reported: a change of the cell's text is no click.
constexpr int KnownCheckState = Qt::UserRole + 8;

} // namespace

void TAdvStringGrid::AddCheckBox(int Col, int Row, bool State)
{
    if (Row < FFixedRows)
        return;
    if (QTableWidgetItem* item = Item(Col, Row, true)) {
        // The calls below raise itemChanged, which leads to CheckBoxChanged; the flag makes it
        // return at once. The earlier value comes back when the scope ends.
        const QScopedValueRollback quiet(FSettingCheckBox, true);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(State ? Qt::Checked : Qt::Unchecked);
        item->setData(KnownCheckState, State);
    }
}

void TAdvStringGrid::RemoveCheckBox(int Col, int Row)
{
    if (QTableWidgetItem* item = Row >= FFixedRows ? Item(Col, Row, false) : nullptr) {
        const QScopedValueRollback quiet(FSettingCheckBox, true);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // Clearing the flag only stops the user from toggling. The box is gone once this role is
        // invalid, which is also what HasCheckBox tests.
        item->setData(Qt::CheckStateRole, QVariant());
        item->setData(KnownCheckState, QVariant());
    }
}

bool TAdvStringGrid::HasCheckBox(int Col, int Row) const
{
    const QTableWidgetItem* item = Row >= FFixedRows ? Item(Col, Row, false) : nullptr;
    // An unchecked box stores a valid value, so it still counts as a box.
    return item && item->data(Qt::CheckStateRole).isValid();
}

bool TAdvStringGrid::GetCheckBoxState(int Col, int Row) const
{
    // HasCheckBox comes first because it proves that Item returns no nullptr here.
    return HasCheckBox(Col, Row) && Item(Col, Row, false)->checkState() == Qt::Checked;
}

void TAdvStringGrid::SetCheckBoxState(int Col, int Row, bool State)
{
    if (HasCheckBox(Col, Row)) {
        const QScopedValueRollback quiet(FSettingCheckBox, true);
        QTableWidgetItem* item = Item(Col, Row, false);
        item->setCheckState(State ? Qt::Checked : Qt::Unchecked);
        item->setData(KnownCheckState, State);
    }
}

bool TAdvStringGrid::CanEditCell(int Col, int Row)
{
    bool canEdit = true;
    if (OnCanEditCell)
        OnCanEditCell(this, Row, Col, canEdit);
    return canEdit;
}

void TAdvStringGrid::CellCursor(int Col, int Row)
{
    // Starting from the arrow each time drops the shape left by the previous cell when the handler
    // sets none.
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (OnCellCursor)
        OnCellCursor(this, Col, Row, cursor);
    Table()->viewport()->setCursor(cursor);
}

void TAdvStringGrid::CheckBoxChanged(QTableWidgetItem* Item)
{
    if (FSettingCheckBox || !Item->data(Qt::CheckStateRole).isValid())
        return;
    const bool state = Item->checkState() == Qt::Checked;
    // itemChanged does not tell what changed. A new text on a checked cell finds true equal to
    // true and stops here; a click finds false against true and goes on.
    if (Item->data(KnownCheckState).toBool() == state)
        return;
    {
        // The new state is stored before the handler runs, so a text the handler sets in this cell
        // is not reported as another click. The flag covers only the storing.
        const QScopedValueRollback quiet(FSettingCheckBox, true);
        Item->setData(KnownCheckState, state);
    }
    if (OnCheckBoxChange)
        OnCheckBoxChange(this, Item->column(), Item->row() + FFixedRows, state);
}
