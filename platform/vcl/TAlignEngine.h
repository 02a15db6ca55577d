#pragma once
#include <QMargins>
#include <QObject>

class QWidget;
class TWinControl;

// Lays out the aligned child controls of a container as the component
// library does: top and bottom strips first, then left and right columns,
// the client control filling what is left. Hidden children take no room.
// Installed on a container, it lays the children out again whenever the
// container is resized or a child is added, removed, shown or hidden.
class TAlignEngine : public QObject {
    Q_OBJECT
public:
    // Inset keeps a border inside the client area free, as a frame needs.
    explicit TAlignEngine(TWinControl* Container, QMargins Inset = {});

    void Align() const;
    static void AlignChildren(TWinControl* Parent, QMargins Inset = {});

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* FContainer;
    QMargins FInset;
};
