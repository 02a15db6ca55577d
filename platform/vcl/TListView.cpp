/*
 * Wraps a tree widget as a flat list with its own header. The column collection is the source:
 * UpdateColumns copies captions and widths from it into the header. Going the other way, header
 * notifications reach HeaderNotify, and clicks on a section become column events.
 */
#include "platform/vcl/TListView.h"

#include "platform/vcl/TListColumns.h"
#include "platform/vcl/TListViewHeader.h"

#include <QMouseEvent>
#include <QTreeWidget>

TListView::TListView(TComponent* AOwner)
    : TWrapperControl(AOwner, new QTreeWidget)
    , FTree(static_cast<QTreeWidget*>(Inner()))
    , FColumns(std::make_unique<TListColumns>(this))
{
    FTree->setObjectName(QStringLiteral("tree"));
    FTree->setRootIsDecorated(false);
    FTree->setUniformRowHeights(true);
    FHeader = new TListViewHeader(FTree);
    FHeader->setObjectName(QStringLiteral("header"));
    FTree->setHeader(FHeader);
    FHeader->OnNotify = [this](THeaderNotification& Notification) { HeaderNotify(Notification); };
    FHeader->viewport()->installEventFilter(this);
    connect(FHeader, &QHeaderView::sectionClicked, this, [this](int Item) {
        // Without columns the tree still has one section, which has no column to report.
        if (OnColumnClick && Item < FColumns->Count())
            OnColumnClick(this, FColumns->Items(Item));
    });
    resize(250, 150);
    UpdateColumns();
}

TListView::~TListView()
{
    // The header is still alive here and goes later than this class's members, so it must stop
    // calling back first.
    FHeader->viewport()->removeEventFilter(this);
    FHeader->OnNotify = nullptr;
}

void TListView::AddRow(const QStringList& Texts)
{
    // The tree owns the new item and appends it as the last row.
    new QTreeWidgetItem(FTree, Texts);
}

void TListView::SetColumnCollection(std::unique_ptr<TListColumns> Columns)
{
    // Frees the old collection, so pointers to its columns become invalid. The new one must have
    // been made for this list view, as it reports its changes to its own owner.
    FColumns = std::move(Columns);
    UpdateColumns();
}

void TListView::UpdateColumns()
{
    // A column changed by a notification during the pass must not start another pass inside it.
    if (FUpdating || !FColumns)
        return;
    FUpdating = true;
    const int count = FColumns->Count();
    // Comes first, as the sections must exist before they are sized.
    FTree->setColumnCount(std::max(1, count));
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << FColumns->Items(i)->Caption();
    FTree->setHeaderLabels(captions);
    for (int i = 0; i < count; ++i) {
        const TListColumn* column = FColumns->Items(i);
        FHeader->resizeSection(i, column->Width());
        // Stores the same format again, which sends the changing notification for the column and
        // sets its resize mode.
        FHeader->SetItemFormat(i, FHeader->ItemFormat(i));
    }
    FUpdating = false;
}

void TListView::HeaderNotify(THeaderNotification&)
{
}

bool TListView::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FHeader->viewport() && Event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        // Gives -1 beside the sections.
        const int item = FHeader->logicalIndexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && OnColumnRightClick && item >= 0 && item < FColumns->Count())
            OnColumnRightClick(this, FColumns->Items(item), mouse->position().toPoint());
    }
    // The press is only watched here and still goes on.
    return TWrapperControl::eventFilter(Watched, Event);
}
