#pragma once
#include "platform/vcl/TWrapperControl.h"

#include <QPoint>
#include <memory>

class QTreeWidget;
class TListColumn;
class TListColumns;
class TListViewHeader;
struct THeaderNotification;

using TLVColumnClickEvent = TClosure<void(TObject* Sender, TListColumn* Column)>;
using TLVColumnRClickEvent = TClosure<void(TObject* Sender, TListColumn* Column, QPoint Point)>;

// A list view in report style: rows of texts under a header of columns.
// The header is one of its own (TListViewHeader); its notifications reach
// HeaderNotify.
class TListView : public TWrapperControl {
    Q_OBJECT
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    QTreeWidget* Tree() const { return FTree; }
    TListViewHeader* Header() const { return FHeader; }
    TListColumns* Columns() const { return FColumns.get(); }
    // Adds a row with a text for each column.
    void AddRow(const QStringList& Texts);

    // Writes the columns into the header items.
    void UpdateColumns();

    TLVColumnClickEvent OnColumnClick;
    TLVColumnRClickEvent OnColumnRightClick;

protected:
    // Replaces the column collection, with every column in it.
    void SetColumnCollection(std::unique_ptr<TListColumns> Columns);
    virtual void HeaderNotify(THeaderNotification& Notification);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTreeWidget* FTree;
    TListViewHeader* FHeader;
    std::unique_ptr<TListColumns> FColumns;
    bool FUpdating = false;
};
