#pragma once
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TNotifyEvent.h"

enum TSizeStyle { ssAbsolute, ssPercent, ssAuto };
// What placing a control into a full grid does.
enum TExpandStyle { emAddRows, emAddColumns, emFixedSize };

// A column or row of a grid layout: absolute pixels, a percentage of what
// the absolute and auto ones leave, or as wide as its widest control.
class TCellItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;

    TSizeStyle SizeStyle() const { return FSizeStyle; }
    void SetSizeStyle(TSizeStyle Value);
    double Value() const { return FValue; }
    void SetValue(double Value);
    // The size the last layout gave it, in pixels.
    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    bool AutoAdded() const { return FAutoAdded; }
    void SetAutoAdded(bool Value) { FAutoAdded = Value; }

private:
    TSizeStyle FSizeStyle = ssPercent;
    double FValue = 50;
    int FSize = 0;
    bool FAutoAdded = false;
};

using TColumnItem = TCellItem;
using TRowItem = TCellItem;

// The columns or the rows of a grid layout; changes reach OnChange.
class TCellCollection : public TCollection {
public:
    using TCollection::TCollection;

    TCellItem* Items(int Index) const { return static_cast<TCellItem*>(TCollection::Items(Index)); }
    TCellItem* Add();
    // Adds an item of the given style and value.
    TCellItem* Add(TSizeStyle Style, double Value);

    TNotifyEvent OnChange;
    // A column or row is about to be deleted (its index).
    TClosure<void(int Index)> OnDeleting;

protected:
    void Update(TCollectionItem* Item) override;
    void Deleting(int Index) override;
};

using TColumnCollection = TCellCollection;
using TRowCollection = TCellCollection;
