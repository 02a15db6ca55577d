#pragma once
#include "mainwindow/TProgramOptions.h"

#include <functional>

class QString;
class TFrmUstawieniaProgramu;
class TModulJezyka;
class TObject;
class TWinControl;

// The options dialog as the main window runs it: filled from the current
// options, every change applied at once while it is open, and the options
// as they were when it opened restored when the user cancels.
class TOptionsDialogLink {
public:
    TOptionsDialogLink(TWinControl* Owner, TModulJezyka& Language);

    TFrmUstawieniaProgramu& Dialog() const { return *FDialog; }
    // Shows the dialog modally over Current.
    void Open(const TProgramOptions& Current);

    // Makes a record current: set by the main window.
    std::function<void(const TProgramOptions& Options)> Apply;

private:
    void Fill(const TProgramOptions& Options);
    TProgramOptions Read() const;
    void OptionChange();
    bool ConfirmHotKeyConflict(const QString& KeyText, const QString& Function);
    void RestoreDefaultOptions(TObject* Sender);
    void CloseQuery(TObject* Sender, bool& CanClose);
    int Ask(int MessageKey);

    TFrmUstawieniaProgramu* FDialog;
    TModulJezyka& FLanguage;
    // The options as the dialog found them; what Cancel restores.
    TProgramOptions FOpened;
    TProgramOptions FCurrent;
};
