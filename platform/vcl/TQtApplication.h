#pragma once
#include <QApplication>

// The platform's application: an exception thrown by an event handler is
// handed to the application object instead of leaving the event loop.
class TQtApplication : public QApplication {
    Q_OBJECT
public:
    TQtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
