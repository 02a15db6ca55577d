/*
 * Keeps text items and one selected index, and paints them from the top down. Item heights are not
 * stored: Paint, ItemRect and MouseDown ask ItemHeight again, so a measuring handler runs often
 * and must give steady answers, or presses miss the items as painted. The selected index is -1 or
 * a valid item.
 */
#include "platform/vcl/TListBox.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/TFont.h"

#include <QFontMetrics>

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(0xFFFFFF);
    resize(120, 97);
}

void TListBox::SetStyle(TListBoxStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TListBox::AddItem(const QString& Text)
{
    FItems << Text;
    Invalidate();
}

void TListBox::Clear()
{
    FItems.clear();
    FItemIndex = -1;
    Invalidate();
}

void TListBox::SetItemIndex(int Value)
{
    // An index out of range clears the selection.
    FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
    Invalidate();
}

int TListBox::ItemHeight(int Index) const
{
    // The handler starts from the text line's height and may leave it.
    int height = QFontMetrics(font()).height();
    if (OwnerDrawn() && OnMeasureItem)
        OnMeasureItem(const_cast<TListBox*>(this), Index, height);
    return height;
}

TRect TListBox::ItemRect(int Index) const
{
    const int width = ClientRect().Width();
    int top = 0;
    for (int index = 0; index < Index && index < Count(); ++index)
        top += ItemHeight(index);
    // With items 17 high, item 2 lies from 34 to 51. An index past the end gives an empty
    // rectangle below the last item, a negative one an empty rectangle at the top.
    return { 0, top, width, top + (Index >= 0 && Index < Count() ? ItemHeight(Index) : 0) };
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press on the selected item or below the last one changes nothing. The selection is set
    // before the base class gets the press.
    for (int index = 0; index < Count(); ++index)
        if (ItemRect(index).Contains(TPoint{ X, Y }) && index != FItemIndex) {
            FItemIndex = index;
            Invalidate();
            break;
        }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    const int width = ClientRect().Width();
    int top = 0;
    // Stops at the first item that starts below the client area.
    for (int index = 0; index < Count() && top < ClientRect().Height(); ++index) {
        const TRect rect{ 0, top, width, top + ItemHeight(index) };
        const bool selected = index == FItemIndex;
        if (OwnerDrawn() && OnDrawItem) {
            OnDrawItem(this, index, rect, selected);
        } else {
            // Set again for each item, since the one before may have been the selected one.
            canvas.Brush()->SetColor(selected ? ColorToRGB(clHighlight) : Color());
            canvas.Font()->SetColor(selected ? ColorToRGB(clHighlightText) : Font()->Color());
            canvas.TextRect(rect, rect.Left + 2, rect.Top, FItems[index]);
        }
        top = rect.Bottom;
    }
}
