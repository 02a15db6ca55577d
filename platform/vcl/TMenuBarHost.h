#pragma once
#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

// Keeps a form's menu bar showing the entries of a menu, in their order, as
// entries come and go, and keeps the bar as wide as the form.
class TMenuBarHost : public QObject {
    Q_OBJECT
public:
    TMenuBarHost(QWidget* Form, QMenu* Entries);

    QMenuBar* MenuBar() const { return FMenuBar; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Mirror();

    QWidget* FForm;
    QMenu* FEntries;
    QMenuBar* FMenuBar;
};
