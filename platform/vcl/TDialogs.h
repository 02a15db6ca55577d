#pragma once
#include <QString>

class QWidget;

// The questions the program asks its user. The windows ask through this one
// interface, so that tests answer from a script instead of a modal loop.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Flags and result as in MessageBoxFlags.h.
    virtual int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
TDialogs& Dialogs();
// Installs other dialogs (nullptr restores the real ones); returns the previous.
TDialogs* SetDialogs(TDialogs* Replacement);
