#pragma once
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Hands every key pressed or released in a form's window to that form's
// event filter, once for the whole application: a filter of the
// application's own per form would see every event of every window.
class TFormKeyRoute : public QObject {
    Q_OBJECT
public:
    // Starts routing the keys; once is enough.
    static void Watch();
    // Whether Receiver is the first widget Key reaches. Qt offers a key the
    // receiver leaves to each parent in turn, and a form previews a key once.
    static bool FirstStep(QWidget* Receiver, const QKeyEvent* Key);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    using QObject::QObject;

    // The key event last seen and the widget it was at.
    struct TStep {
        const QKeyEvent* Key = nullptr;
        int Type = 0;
        quint64 Time = 0;
        QPointer<QWidget> Receiver;
    };
    static TStep LastStep;
};
