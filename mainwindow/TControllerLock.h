#pragma once
class QString;
class TButton;
class TModulJezyka;
class TObject;
class TSterownik;
class TTabImages;
class TWndPasswordLock;

#include <functional>

// The controller's working-time lock as the main window drives it: the lock
// button beside the service interval, the lock window and the step that
// turns the typed password into the code the controller keeps.
//
// The lock state shown is the one the last settings report gave, never the
// settings image alone: the lock write marks the image before the
// controller has taken it, and a line lost in between must not show a lock
// the controller does not have.
class TControllerLock {
public:
    TControllerLock(TSterownik& Controller, TWndPasswordLock& Window, TButton& Button, const TTabImages& Images);

    // A settings report: the controller's (false) or an opened archive's.
    void OnSettingsReported(bool FromArchive);
    // A controller, not a boot loader, was identified.
    void OnIdentified();
    // Enabled while a reminder runs and is not due yet, or the controller is
    // locked; the padlock shows the reported state.
    void UpdateButton();
    bool Locked() const { return FLocked; }
    // The button's click: the lock window, its fields emptied, modally.
    void ShowWindow();
    // The window in the user's language, the button's two captions included.
    void Translate(TModulJezyka& Language);
    // Picks the largest padlock that fits the button.
    void FitImage();

    // Refuses a password: the message text's key of section 11.
    std::function<void(int MessageKey)> Refuse;

private:
    void LockClick(TObject* Sender);

    TSterownik& FController;
    TWndPasswordLock& FWindow;
    TButton& FButton;
    const TTabImages& FImages;
    bool FLocked = false;
    bool FFromArchive = false;
};
