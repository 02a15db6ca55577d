#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TRect.h"

#include <QStringList>

class TWinControl;

enum TListBoxStyle { lbStandard, lbOwnerDrawVariable };

// Asks the height of item Index before the list is painted.
using TMeasureItemEvent = TClosure<void(TWinControl* Control, int Index, int& Height)>;
// Paints item Index into Rect on the list's canvas.
using TDrawItemEvent = TClosure<void(TWinControl* Control, int Index, const TRect& Rect, bool Selected)>;

// A list of text items, one of them selected. Owner drawn (variable) its
// items take the heights OnMeasureItem gives and are painted by OnDrawItem;
// otherwise each item is one text line, the selected one highlighted.
class TListBox : public TCustomControl {
    Q_OBJECT
public:
    explicit TListBox(TComponent* AOwner);

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);

    int Count() const { return static_cast<int>(FItems.size()); }
    QString Items(int Index) const { return FItems.value(Index); }
    void AddItem(const QString& Text);
    void Clear();

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);

    // Where item Index lies in the client area, with the heights measured now.
    TRect ItemRect(int Index) const;

    TMeasureItemEvent OnMeasureItem;
    TDrawItemEvent OnDrawItem;

protected:
    void Paint() override;
    // A press on an item selects it.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int ItemHeight(int Index) const;
    bool OwnerDrawn() const { return FStyle == lbOwnerDrawVariable; }

    QStringList FItems;
    int FItemIndex = -1;
    TListBoxStyle FStyle = lbStandard;
};
