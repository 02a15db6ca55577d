/*
 * Keeps the lock button and the lock window in step with the controller. A settings report stores
 * the lock state and where it came from, an identification shows or hides the button, and both end
 * in UpdateButton, which derives the button's state from what is stored. The window's own button
 * leads to LockClick, which sends the password's digest.
 */
#include "mainwindow/TControllerLock.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TLockDigest.h"
#include "mainwindow/TTabImages.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"

namespace {

constexpr std::size_t LockMarkerAddress = 252;
constexpr std::uint8_t LockedMarker = 0xAA;
// "The password holds a character that cannot be stored."
constexpr int PasswordNotStorable = 140;
// The button keeps no margins around its picture: the 24-pixel padlock
// fits the 28-pixel row.
constexpr int ImageMargins = 0;

} // namespace

TControllerLock::TControllerLock(TSterownik& Controller, TWndPasswordLock& Window, TButton& Button,
    const TTabImages& Images)
    : FController(Controller)
    , FWindow(Window)
    , FButton(Button)
    , FImages(Images)
{
    FWindow.Button1->OnClick = TNotifyEvent(this, &TControllerLock::LockClick);
}

void TControllerLock::OnSettingsReported(bool FromArchive)
{
    FFromArchive = FromArchive;
    // The capability comes first: on a controller without the lock, the marker's value at that
    // address does not count as locked.
    FLocked
        = FController.Capabilities().SupportsPasswordLock() && FController.Settings[LockMarkerAddress] == LockedMarker;
    FWindow.SetLockedState(FLocked);
    UpdateButton();
}

void TControllerLock::OnIdentified()
{
    const bool lockable = FController.Capabilities().SupportsPasswordLock();
    // A window still open from a lockable controller must not stay once one without the lock is
    // identified.
    if (!lockable && FWindow.isVisible())
        FWindow.Close();
    FButton.SetVisible(lockable);
    if (!lockable)
        FButton.SetEnabled(false);
    UpdateButton();
}

void TControllerLock::UpdateButton()
{
    const bool lockable = FController.Capabilities().SupportsPasswordLock();
    const bool reminderRunning = FController.IsServiceReminderOn() && FController.SecondsToService() > 0;
    // A locked controller keeps the button enabled without a running reminder, so that it can be
    // unlocked. Settings from an archive disable it in either case.
    FButton.SetEnabled(lockable && !FFromArchive && (reminderRunning || FLocked));
    const int image = lockable && FLocked ? 1 : 0;
    if (FButton.ImageIndex() != image)
        FButton.SetImageIndex(image);
}

void TControllerLock::ShowWindow()
{
    FWindow.ClearPasswords();
    Dialogs().ShowModal(&FWindow);
}

void TControllerLock::Translate(TModulJezyka& Language)
{
    Language.TranslateForm(&FWindow);
    // Set after the form's translation, so that these two captions are the ones that stay.
    FWindow.SetButtonCaption(0, Language.GetTagCaption(363));
    FWindow.SetButtonCaption(1, Language.GetTagCaption(364));
}

void TControllerLock::FitImage()
{
    TCustomImageList* list = FImages.LockListFor(FButton.Width(), FButton.Height(), ImageMargins);
    if (list != FButton.Images())
        FButton.SetImages(list);
}

// Sends the opposite of the state the window shows: true to lock, false to unlock. FLocked stays
// as it is until the next settings report.
void TControllerLock::LockClick(TObject*)
{
    if (!FController.Capabilities().SupportsPasswordLock())
        return;
    const std::optional<TLockDigest::TDigest> digest = TLockDigest::Of(FWindow.Edit1->Text());
    // Without a digest nothing is sent, whether or not a Refuse handler is set to tell the user.
    if (!digest) {
        if (Refuse)
            Refuse(PasswordNotStorable);
        return;
    }
    // Only the first three bytes reach the controller.
    FController.SendPasswordLock(!FWindow.Locked(), digest->data(), TWriteName(FWindow.Caption()));
}
