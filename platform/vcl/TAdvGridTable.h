#pragma once
#include <QTableWidget>

class TAdvStringGrid;

// The table under a TAdvStringGrid: asks the grid before the user's click
// or key moves the current cell, and for the pointer's shape over a cell.
class TAdvGridTable : public QTableWidget {
    Q_OBJECT
public:
    explicit TAdvGridTable(TAdvStringGrid& Grid);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;

private:
    bool Allowed(const QModelIndex& Index);

    TAdvStringGrid& FGrid;
};
