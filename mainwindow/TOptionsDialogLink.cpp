/*
 * Runs the options dialog as a live preview. Open fills the controls from a record; each change
 * then goes through OptionChange, which reads the whole dialog back into FCurrent and hands it to
 * Apply. FOpened stays untouched meanwhile, both to tell whether anything changed and to undo it.
 * Apply must be set before Open is called, because calling an empty std::function throws.
 */
#include "mainwindow/TOptionsDialogLink.h"

#include "foundation/TModulJezyka.h"
#include "pages/TFrmUstawieniaProgramu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TModalResult.h"

namespace {

constexpr int HotKeyTaken = 37;
constexpr int RestoreFactorySettings = 39;
constexpr int DiscardChanges = 107;

// The check boxes and the record's flags, in one order.
struct TFlag {
    // A pointer to a member that is itself a pointer, hence the ->* followed by a second -> where
    // it is used.
    TCheckBox* TFrmUstawieniaProgramu::*Box;
    bool TProgramOptions::*Flag;
};
// Fill and Read both walk this table, so a flag added here is shown and read back without further
// code.
constexpr TFlag Flags[] = {
    { &TFrmUstawieniaProgramu::chbxKomunikatZamkniecia, &TProgramOptions::AskBeforeClosing },
    { &TFrmUstawieniaProgramu::cbxUruchom1Program, &TProgramOptions::SeveralInstances },
    { &TFrmUstawieniaProgramu::chbxMapClearAsk, &TProgramOptions::ClearMapsWithoutAsking },
    { &TFrmUstawieniaProgramu::CheckBox9, &TProgramOptions::BluetoothAutoPairing },
    { &TFrmUstawieniaProgramu::CheckBox1, &TProgramOptions::CheckForUpdates },
    { &TFrmUstawieniaProgramu::CheckBox10, &TProgramOptions::RememberGauges },
    { &TFrmUstawieniaProgramu::chbxPolozenieOkna, &TProgramOptions::KeepWindowPosition },
    { &TFrmUstawieniaProgramu::CheckBox3, &TProgramOptions::DigitalSwitchPanel },
    { &TFrmUstawieniaProgramu::CheckBox2, &TProgramOptions::ErrorIndicator },
};

} // namespace

TOptionsDialogLink::TOptionsDialogLink(TWinControl* Owner, TModulJezyka& Language)
    : FDialog(new TFrmUstawieniaProgramu(Owner))
    , FLanguage(Language)
{
    FDialog->OnHotKeyConflict
        = [this](const QString& KeyText, const QString& Function) { return ConfirmHotKeyConflict(KeyText, Function); };
    FDialog->btnUstawieniaFabryczne->OnClick = TNotifyEvent(this, &TOptionsDialogLink::RestoreDefaultOptions);
    FDialog->OnCloseQuery = TCloseQueryEvent(this, &TOptionsDialogLink::CloseQuery);
    // The updates are checked by the program's own schedule.
    FDialog->CheckBox1->SetVisible(false);
}

void TOptionsDialogLink::Open(const TProgramOptions& Current)
{
    FLanguage.TranslateForm(FDialog);
    // Both copies start equal, so closing an unchanged dialog asks nothing.
    FOpened = Current;
    FCurrent = Current;
    Fill(Current);
    // ShowModal returns only after CloseQuery has let the dialog close, so any result but OK means
    // that the changes are to be undone.
    if (Dialogs().ShowModal(FDialog) == mrOk) {
        Apply(Read());
        return;
    }
    FCurrent = FOpened;
    Apply(FOpened);
}

void TOptionsDialogLink::CloseQuery(TObject*, bool& CanClose)
{
    // Closed otherwise than by OK: the changes are dropped only when the
    // user agrees; asked over the dialog, which stays open on Cancel.
    CanClose = FDialog->ModalResult() == mrOk || FCurrent == FOpened || Ask(DiscardChanges) == IDOK;
    // A result other than mrNone would end the modal loop, so a refused close must take it back.
    if (!CanClose)
        FDialog->SetModalResult(mrNone);
}

void TOptionsDialogLink::Fill(const TProgramOptions& Options)
{
    // The handler is detached while the controls are set; otherwise a half-filled dialog could be
    // read back and applied as the user's change.
    FDialog->OnOptionChange = nullptr;
    for (int row = 0; row < TProgramOptions::HotKeyCount; ++row)
        FDialog->SetHotKey(row, static_cast<std::uint32_t>(Options.HotKeys[static_cast<std::size_t>(row)]));
    for (const TFlag& flag : Flags)
        (FDialog->*flag.Box)->SetChecked(Options.*flag.Flag);
    // The error indicator can be chosen only while the digital switch panel is on.
    FDialog->CheckBox2->SetEnabled(Options.DigitalSwitchPanel);
    FDialog->SetCapturing(false);
    FDialog->OnOptionChange = [this] { OptionChange(); };
}

TProgramOptions TOptionsDialogLink::Read() const
{
    // Starts from the defaults: a field that is neither a hot key nor listed in Flags would keep
    // its default here, not the value given to Open.
    TProgramOptions options;
    for (int row = 0; row < TProgramOptions::HotKeyCount; ++row)
        options.HotKeys[static_cast<std::size_t>(row)] = static_cast<std::int32_t>(FDialog->Row(row).Code);
    for (const TFlag& flag : Flags)
        options.*flag.Flag = (FDialog->*flag.Box)->Checked();
    return options;
}

void TOptionsDialogLink::OptionChange()
{
    FCurrent = Read();
    Apply(FCurrent);
}

bool TOptionsDialogLink::ConfirmHotKeyConflict(const QString& KeyText, const QString& Function)
{
    // The three-argument form of arg replaces all markers in one pass, so a percent sign in the
    // key text is not taken for a marker.
    const QString text
        = QStringLiteral("'%1': \"%2\"\r\n%3").arg(KeyText, Function, FLanguage.GetMessageText(HotKeyTaken));
    return Dialogs().MessageBox(FDialog, text, QStringLiteral("PELM VUSK"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void TOptionsDialogLink::RestoreDefaultOptions(TObject*)
{
    if (Ask(RestoreFactorySettings) != IDOK)
        return;
    // FOpened is left alone, so cancelling after a reset still brings back the options from before
    // it. Fill does not report changes, hence the separate Apply.
    FCurrent = TProgramOptions();
    Apply(FCurrent);
    Fill(FCurrent);
}

int TOptionsDialogLink::Ask(int MessageKey)
{
    return Dialogs().MessageBox(FDialog, FLanguage.GetMessageText(MessageKey), QStringLiteral("PELM VUSK"),
        MB_OKCANCEL | MB_ICONWARNING);
}
