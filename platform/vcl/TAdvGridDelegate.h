#pragma once
#include <QStyledItemDelegate>

class TAdvStringGrid;

// Draws a TAdvStringGrid's cells with the alignment its owner asks for and
// shows the tool tip its owner gives for the cell under the pointer.
class TAdvGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TAdvGridDelegate(TAdvStringGrid& Grid);

    bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
        const QModelIndex& Index) override;

    // A check box changes only where the grid's owner lets the user edit.
    bool editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
        const QModelIndex& Index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

private:
    TAdvStringGrid& FGrid;
};
