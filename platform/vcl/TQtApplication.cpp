/*
 * Wraps Qt's event delivery so that any exception is reported through the application object and
 * the event counts as not handled.
 */
#include "platform/vcl/TQtApplication.h"

#include "platform/vcl/TApplication.h"

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TQtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application->HandleException(Application);
        return false;
    }
}
