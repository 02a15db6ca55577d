#pragma once
#include "platform/vcl/TCollection.h"

#include <QString>

// One column of a report list view. A width limit of 0 is no limit.
class TListColumn : public TCollectionItem {
public:
    explicit TListColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}
    ~TListColumn() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);

private:
    QString FCaption;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 0;
};
