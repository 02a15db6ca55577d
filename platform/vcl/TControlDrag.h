#pragma once
#include <QObject>
#include <QPoint>

#include <memory>

class QLabel;
class QWidget;
class TDragControlObject;

// One drag between the program's own controls, as the component library
// drags: the source keeps the mouse, the control under the pointer is asked
// whether it takes the drop, the drag picture follows the pointer, a left
// release drops, a right click or Esc cancels. One runs at a time.
class TControlDrag : public QObject {
    Q_OBJECT
public:
    // Starts at once with the pointer at a point of the screen; nothing while
    // another drag runs.
    static void BeginDrag(std::unique_ptr<TDragControlObject> Object, QPoint Global);
    static bool Dragging();
    // The picture's window while a drag shows one, else null.
    static QWidget* ImageWindow();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TControlDrag(std::unique_ptr<TDragControlObject> Object, QPoint Global);
    ~TControlDrag() override;
    void Move(QPoint Global);
    void End(bool Drop, QPoint Global);
    // The nearest control under the point that has a part in drags, and
    // the point in its coordinates.
    QWidget* TargetAt(QPoint Global, QPoint& Local) const;

    std::unique_ptr<TDragControlObject> FObject;
    std::unique_ptr<QLabel> FImage;
};
