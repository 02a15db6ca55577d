/*
 * Stores a column's caption and widths. Each setter reports Changed, even for an equal value; the
 * limits do not adjust FWidth here.
 */
#include "platform/vcl/TListColumn.h"

TListColumn::~TListColumn() = default;

void TListColumn::SetCaption(const QString& Value)
{
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(int Value)
{
    FWidth = Value;
    Changed(false);
}

void TListColumn::SetMinWidth(int Value)
{
    FMinWidth = Value;
    Changed(false);
}

void TListColumn::SetMaxWidth(int Value)
{
    FMaxWidth = Value;
    Changed(false);
}
