#include "controls/TMyCustomGridPanel.h"

#include <QChildEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Vcl::Morvctrls {

namespace {

// Sizes one direction: absolute items take their value, auto items their
// largest control, percent items share what is left; the last item of all
// takes the rounding remainder when it is a percent one.
void SizeItems(TCellCollection& Items, int Space, const std::vector<int>& AutoSizes)
{
    int left = Space;
    double percentTotal = 0;
    int percentCount = 0;
    for (int i = 0; i < Items.Count(); ++i) {
        TCellItem* item = Items.Items(i);
        switch (item->SizeStyle()) {
        case ssAbsolute:
            item->SetSize(static_cast<int>(std::trunc(item->Value())));
            left -= item->Size();
            break;
        case ssPercent:
            percentTotal += item->Value();
            ++percentCount;
            break;
        case ssAuto:
            item->SetSize(AutoSizes[static_cast<size_t>(i)]);
            left -= item->Size();
            break;
        }
    }
    int remaining = left;
    // Normalising the percentages is no change of the layout.
    const TNotifyEvent notify = Items.OnChange;
    Items.OnChange = nullptr;
    for (int i = 0; i < Items.Count(); ++i) {
        TCellItem* item = Items.Items(i);
        if (item->SizeStyle() != ssPercent)
            continue;
        const double fraction = std::abs(percentTotal) < 1e-12 ? 1.0 / percentCount : item->Value() / percentTotal;
        item->SetValue(fraction * 100);
        item->SetSize(static_cast<int>(std::trunc(left * fraction)));
        remaining -= item->Size();
        if (remaining > 0 && i == Items.Count() - 1)
            item->SetSize(item->Size() + remaining);
    }
    Items.OnChange = notify;
}

} // namespace

TMyCustomGridPanel::TMyCustomGridPanel(TComponent* AOwner)
    : TMyCustomPanel(AOwner)
    , FRowCollection(std::make_unique<TRowCollection>(this))
    , FColumnCollection(std::make_unique<TColumnCollection>(this))
    , FControlCollection(std::make_unique<TControlCollection>(this))
{
    for (int i = 0; i < 2; ++i) {
        FRowCollection->Add();
        FColumnCollection->Add();
    }
    const TNotifyEvent changed(this, &TMyCustomGridPanel::LayoutChanged);
    FRowCollection->OnChange = changed;
    FColumnCollection->OnChange = changed;
    FControlCollection->OnChange = changed;
}

TMyCustomGridPanel::~TMyCustomGridPanel()
{
    FControlCollection->OnChange = nullptr;
    FColumnCollection->OnChange = nullptr;
    FRowCollection->OnChange = nullptr;
    FControlCollection.reset();
    FColumnCollection.reset();
    FRowCollection.reset();
}

void TMyCustomGridPanel::LayoutChanged(TObject*)
{
    FRecalcCellSizes = true;
    Realign();
}

void TMyCustomGridPanel::GetCellSizes(int Column, int Row, int& ColumnSize, int& RowSize) const
{
    ColumnSize = FColumnCollection->Items(Column)->Size();
    RowSize = FRowCollection->Items(Row)->Size();
}

TRect TMyCustomGridPanel::GetCellRect(int Column, int Row) const
{
    int left = 0;
    for (int i = 0; i < Column; ++i)
        left += FColumnCollection->Items(i)->Size();
    int top = 0;
    for (int i = 0; i < Row; ++i)
        top += FRowCollection->Items(i)->Size();
    int width = 0;
    int height = 0;
    GetCellSizes(Column, Row, width, height);
    return { left, top, left + width, top + height };
}

int TMyCustomGridPanel::CellToCellIndex(int Column, int Row) const
{
    return FExpandStyle == emAddRows ? GetRowSpanIndex(Column, Row) : GetColumnSpanIndex(Column, Row);
}

void TMyCustomGridPanel::CellIndexToCell(int Index, int& Column, int& Row) const
{
    Column = 0;
    Row = 0;
    if (FExpandStyle == emAddRows) {
        const int columns = FColumnCollection->Count();
        if (columns > 0) {
            Row = Index / columns;
            Column = Index % columns;
        }
    } else {
        const int rows = FRowCollection->Count();
        if (rows > 0) {
            Column = Index / rows;
            Row = Index % rows;
        }
    }
}

bool TMyCustomGridPanel::IsColumnEmpty(int Column) const
{
    if (Column >= FColumnCollection->Count())
        return true;
    for (int row = 0; row < FRowCollection->Count(); ++row)
        if (FControlCollection->ItemAt(Column, row))
            return false;
    return true;
}

bool TMyCustomGridPanel::IsRowEmpty(int Row) const
{
    if (Row >= FRowCollection->Count())
        return true;
    for (int column = 0; column < FColumnCollection->Count(); ++column)
        if (FControlCollection->ItemAt(column, Row))
            return false;
    return true;
}

void TMyCustomGridPanel::RemoveEmptyAutoAddColumns()
{
    for (int i = FColumnCollection->Count() - 1; i >= 0; --i) {
        if (!FColumnCollection->Items(i)->AutoAdded() || !IsColumnEmpty(i))
            return;
        FColumnCollection->Delete(i);
    }
}

void TMyCustomGridPanel::RemoveEmptyAutoAddRows()
{
    for (int i = FRowCollection->Count() - 1; i >= 0; --i) {
        if (!FRowCollection->Items(i)->AutoAdded() || !IsRowEmpty(i))
            return;
        FRowCollection->Delete(i);
    }
}

void TMyCustomGridPanel::AdjustClientRect(TRect& Rect) const
{
    const int inset = GetClientBorderSize();
    Rect = { Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset };
}

void TMyCustomGridPanel::Realign()
{
    TRect rect = ClientRect();
    AlignControls(rect);
}

void TMyCustomGridPanel::AlignControls(TRect& Rect)
{
    AdjustClientRect(Rect);
    if (FRecalcCellSizes)
        RecalcCellDimensions(Rect);
    if (FControlCollection->Count() > 0)
        ArrangeControls(Rect);
}

void TMyCustomGridPanel::RecalcCellDimensions(const TRect& Rect)
{
    std::vector<int> columnAuto(static_cast<size_t>(FColumnCollection->Count()), 0);
    std::vector<int> rowAuto(static_cast<size_t>(FRowCollection->Count()), 0);
    for (int i = 0; i < FControlCollection->Count(); ++i) {
        const TControlItem* item = FControlCollection->Items(i);
        if (!item->Control())
            continue;
        if (item->Column() >= 0 && item->Column() < FColumnCollection->Count()) {
            int& size = columnAuto[static_cast<size_t>(item->Column())];
            size = std::max(size, item->Control()->ExplicitWidth());
        }
        if (item->Row() >= 0 && item->Row() < FRowCollection->Count()) {
            int& size = rowAuto[static_cast<size_t>(item->Row())];
            size = std::max(size, item->Control()->ExplicitHeight());
        }
    }
    SizeItems(*FColumnCollection, Rect.Width(), columnAuto);
    SizeItems(*FRowCollection, Rect.Height(), rowAuto);
    FRecalcCellSizes = false;
}

void TMyCustomGridPanel::ArrangeControls(const TRect& Rect)
{
    const bool outer = !std::exchange(FArranging, true);
    const int columns = FColumnCollection->Count();
    const int rows = FRowCollection->Count();
    int top = Rect.Top;
    for (int row = 0; row < rows; ++row) {
        int left = Rect.Left;
        for (int column = 0; column < columns; ++column) {
            const TControlItem* item = FControlCollection->ItemAt(column, row);
            if (item && item->Control() && item->Column() == column && item->Row() == row) {
                int width = 0;
                for (int i = column; i < std::min(columns, column + item->ColumnSpan()); ++i)
                    width += FColumnCollection->Items(i)->Size();
                int height = 0;
                for (int i = row; i < std::min(rows, row + item->RowSpan()); ++i)
                    height += FRowCollection->Items(i)->Size();
                ArrangeControlInCell(item->Control(), { left, top, left + width, top + height });
            }
            left += FColumnCollection->Items(column)->Size();
        }
        top += FRowCollection->Items(row)->Size();
    }
    if (outer)
        FArranging = false;
}

void TMyCustomGridPanel::ArrangeControlInCell(TControl* Control, const TRect& Cell) const
{
    const int width = Control->ExplicitWidth();
    const int height = Control->ExplicitHeight();
    switch (Control->Align()) {
    case alNone:
    case alCustom:
        break;
    case alTop:
        Control->SetAlignedBounds(Cell.Left, Cell.Top, Cell.Width(), height);
        return;
    case alBottom:
        Control->SetAlignedBounds(Cell.Left, Cell.Bottom - height, Cell.Width(), height);
        return;
    case alLeft:
        Control->SetAlignedBounds(Cell.Left, Cell.Top, width, Cell.Height());
        return;
    case alRight:
        Control->SetAlignedBounds(Cell.Right - width, Cell.Top, width, Cell.Height());
        return;
    case alClient:
        Control->SetAlignedBounds(Cell.Left, Cell.Top, Cell.Width(), Cell.Height());
        return;
    }
    const TAnchors anchors = Control->Anchors();
    const auto place = [](bool Near, bool Far, int From, int To, int Size) {
        int at = 0;
        if (Near && !Far)
            at = From;
        else if (Far && !Near)
            at = To - Size;
        else
            at = From + (To - From - Size) / 2;
        return std::max(at, From);
    };
    const int left = place(anchors.Contains(akLeft), anchors.Contains(akRight), Cell.Left, Cell.Right, width);
    const int top = place(anchors.Contains(akTop), anchors.Contains(akBottom), Cell.Top, Cell.Bottom, height);
    Control->SetAlignedBounds(left, top, std::max(0, std::min(width, Cell.Width())),
        std::max(0, std::min(height, Cell.Height())));
}

void TMyCustomGridPanel::PlaceNewControl(TControl* Control)
{
    Control->SetAnchors({});
    for (int index = 0; index < GetCellCount(); ++index) {
        int column = 0;
        int row = 0;
        CellIndexToCell(index, column, row);
        if (!FControlCollection->ItemAt(column, row)) {
            FControlCollection->AddControl(Control, column, row);
            return;
        }
    }
    if (FExpandStyle == emAddRows && FColumnCollection->Count() > 0) {
        TCellItem* row = FRowCollection->Add(ssAuto, 0);
        row->SetAutoAdded(true);
        FControlCollection->AddControl(Control, 0, FRowCollection->Count() - 1);
    } else if (FExpandStyle == emAddColumns && FRowCollection->Count() > 0) {
        TCellItem* column = FColumnCollection->Add(ssAuto, 0);
        column->SetAutoAdded(true);
        FControlCollection->AddControl(Control, FColumnCollection->Count() - 1, 0);
    }
    // A fixed-size grid that is full leaves the control where it is.
}

void TMyCustomGridPanel::childEvent(QChildEvent* Event)
{
    TMyCustomPanel::childEvent(Event);
    if (!FControlCollection)
        return;
    if (Event->type() == QEvent::ChildAdded) {
        auto* control = qobject_cast<TControl*>(Event->child());
        if (control && control->parentWidget() == this && FControlCollection->IndexOf(control) < 0) {
            PlaceNewControl(control);
        }
    } else if (Event->type() == QEvent::ChildRemoved) {
        // The child may be half destroyed: it is only compared.
        for (int i = FControlCollection->Count() - 1; i >= 0; --i) {
            const QWidget* held = FControlCollection->Items(i)->Control();
            if (held == Event->child()) {
                FControlCollection->Delete(i);
                RemoveEmptyAutoAddRows();
                RemoveEmptyAutoAddColumns();
            }
        }
    }
}

void TMyCustomGridPanel::AlignControl(TControl*)
{
    if (FArranging)
        return;
    FRecalcCellSizes = true;
    Realign();
}

void TMyCustomGridPanel::resizeEvent(QResizeEvent* Event)
{
    TMyCustomPanel::resizeEvent(Event);
    FRecalcCellSizes = true;
    Realign();
}

} // namespace Vcl::Morvctrls
