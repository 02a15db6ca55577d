#pragma once
#include <QObject>

// Hands every key pressed or released in a form's window to that form's
// event filter, once for the whole application: a filter of the
// application's own per form would see every event of every window.
class TFormKeyRoute : public QObject {
    Q_OBJECT
public:
    // Starts routing the keys; once is enough.
    static void Watch();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    using QObject::QObject;
};
