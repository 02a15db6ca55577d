/*
 * Answers the questions the controller's archives ask through callbacks, which the constructor
 * sets and the destructor clears. File requests go to the program's dialogs, with saving run as a
 * loop until a name is settled or the user gives up. Requests for archive parts run the one
 * settings window kept here, whose last accepted mode is remembered in FLastMode. Upload can be
 * chosen only while FuelState is 0; otherwise the choice falls back to reading with a warning.
 */
#include "mainwindow/TArchiveDialogs.h"

#include "controller/TSterownik.h"
#include "mainwindow/FileNotWritten.h"
#include "pages/TFrmOdczytWgrywanieUstawien.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/VirtualKeys.h"

#include <QFileInfo>

namespace {

constexpr int OverwriteQuestion = 900;
constexpr int NotWritten = 902;
constexpr int UploadOnlyOnPetrol = 26;
constexpr int ReadModeText = 63;
constexpr int UploadModeText = 64;
const QString Caption = QStringLiteral("PELM VUSK");

} // namespace

TArchiveDialogs::TArchiveDialogs(TSterownik& Model, TWinControl* Owner, TText Text)
    : FModel(Model)
    , FOwner(Owner)
    , FText(std::move(Text))
    , FWindow(new TFrmOdczytWgrywanieUstawien(Owner))
{
    // With key preview the window gets keys ahead of its focused control, so F1 reaches
    // WindowKeyUp wherever the focus is.
    FWindow->SetKeyPreview(true);
    FWindow->OnKeyUp = TKeyEvent(this, &TArchiveDialogs::WindowKeyUp);
    FWindow->cbxTrybPracy->OnChange = TNotifyEvent(this, &TArchiveDialogs::cbxTrybPracyChange);
    FModel.Archives().OnOpenArchiveDialog = [this](const QString& Title, const QString& Filter, const QString& Folder,
                                                const QString& Name) { return OpenFile(Title, Filter, Folder, Name); };
    FModel.Archives().OnSaveArchiveDialog = [this](const QString& Title, const QString& Filter, const QString& Folder,
                                                const QString& Name) { return SaveFile(Title, Filter, Folder, Name); };
    FModel.Archives().OnArchivePartsDialog
        = [this](bool ModeEnabled, int& Mode, std::array<bool, TControllerArchives::apCount>& Parts) {
              return ChooseParts(ModeEnabled, Mode, Parts);
          };
    FModel.Archives().OnLoadModeList = [this](const QStringList& Modes) { FillModes(Modes); };
    FModel.Archives().OnArchiveNotWritten
        = [this](const QString& Path, const QString& Reason) { WarnNotWritten(Path, Reason); };
}

TArchiveDialogs::~TArchiveDialogs()
{
    // The callbacks capture this object, so they must be gone before it is. The model therefore
    // has to be alive here still.
    FModel.Archives().OnOpenArchiveDialog = nullptr;
    FModel.Archives().OnSaveArchiveDialog = nullptr;
    FModel.Archives().OnArchivePartsDialog = nullptr;
    FModel.Archives().OnLoadModeList = nullptr;
    FModel.Archives().OnArchiveNotWritten = nullptr;
}

QString TArchiveDialogs::DefaultExtension(const QString& Filter)
{
    // For "Settings|*.Set;*.Old" the second part is "*.Set;*.Old", its first pattern "*.Set" and
    // the result "Set". "*.*" leaves "*", which is no extension, so the result is empty, as it is
    // for a filter without a pattern.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return QString();
    const QString pattern = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
    const QString extension = pattern.section(QLatin1Char('.'), -1);
    return pattern.startsWith(QLatin1String("*.")) && !extension.contains(QLatin1Char('*')) ? extension : QString();
}

QString TArchiveDialogs::OpenFile(const QString& Title, const QString& Filter, const QString& Folder,
    const QString& Name)
{
    return Dialogs().OpenFileName(FOwner, { Title, Filter, Folder, Name });
}

QString TArchiveDialogs::SaveFile(const QString& Title, const QString& Filter, const QString& Folder,
    const QString& Name)
{
    return SaveFileOver(FOwner, { Title, Filter, Folder, Name });
}

QString TArchiveDialogs::SaveFileOver(TWinControl* Owner, const TFileDialogRequest& Request)
{
    const QString extension = DefaultExtension(Request.Filter);
    TFileDialogRequest asked = Request;
    for (;;) {
        QString chosen = Dialogs().SaveFileName(Owner, asked);
        if (chosen.isEmpty())
            return chosen;
        // Done before the existence check, so that the question concerns the file that will be
        // written. With extension "Set", "car" becomes "car.Set", while "car.old" keeps its own
        // suffix.
        if (!extension.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + extension;
        if (!QFileInfo::exists(chosen))
            return chosen;
        const QString question = FText(11, OverwriteQuestion).arg(QFileInfo(chosen).fileName());
        // The second button, No, is the default, so pressing Enter at once does not overwrite. Any
        // answer but Yes asks for a name again.
        if (Dialogs().MessageBox(Owner, question, Caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
            return chosen;
        // No: back to the dialog with the name chosen.
        asked.FileName = chosen;
    }
}

bool TArchiveDialogs::ChooseParts(bool ModeEnabled, int& Mode, std::array<bool, 8>& Parts)
{
    TComboBox& modes = *FWindow->cbxTrybPracy;
    modes.SetEnabled(ModeEnabled);
    // When the caller fixes the mode the box is locked on reading; otherwise it starts at the mode
    // accepted last.
    modes.SetItemIndex(ModeEnabled ? FLastMode : TFrmOdczytWgrywanieUstawien::tmRead);
    // On cancel neither Mode, Parts nor the remembered mode is touched.
    if (Dialogs().ShowModal(FWindow) != mrOk)
        return false;
    Mode = std::max(modes.ItemIndex(), 0);
    FLastMode = Mode;
    // Parts has eight places, so PartCount must not exceed eight.
    for (int i = 0; i < TFrmOdczytWgrywanieUstawien::PartCount; ++i)
        Parts[static_cast<std::size_t>(i)] = FWindow->Parts()[static_cast<std::size_t>(i)]->Checked();
    return true;
}

void TArchiveDialogs::TranslateModes()
{
    // FillModes adds the texts in list order, so reading must come first and upload second for the
    // item indexes to agree with tmRead and tmUpload.
    FModel.Archives().SetLoadModeList({ FText(10, ReadModeText), FText(10, UploadModeText) });
}

void TArchiveDialogs::FillModes(const QStringList& Modes)
{
    TComboBox& modes = *FWindow->cbxTrybPracy;
    modes.ClearItems();
    for (int i = 0; i < Modes.size(); ++i)
        modes.AddItem(Modes[i], i);
    // Clearing drops the selection, so the first mode is selected again after each refill.
    modes.SetItemIndex(0);
}

void TArchiveDialogs::cbxTrybPracyChange(TObject*)
{
    if (FWindow->cbxTrybPracy->ItemIndex() == TFrmOdczytWgrywanieUstawien::tmUpload && FModel.FuelState != 0) {
        // Set back before the message, so the window already shows reading behind it.
        // ApplyModeSelection then runs once, for the mode that finally holds.
        FWindow->cbxTrybPracy->SetItemIndex(TFrmOdczytWgrywanieUstawien::tmRead);
        WarnOnGas();
    }
    FWindow->ApplyModeSelection();
}

void TArchiveDialogs::RefusedOnGas()
{
    FWindow->cbxTrybPracy->SetItemIndex(TFrmOdczytWgrywanieUstawien::tmRead);
    // ChooseParts has already remembered the upload accepted there; without this the next run
    // would offer upload again.
    FLastMode = TFrmOdczytWgrywanieUstawien::tmRead;
    WarnOnGas();
}

void TArchiveDialogs::ForgetLastMode()
{
    FLastMode = TFrmOdczytWgrywanieUstawien::tmRead;
}

void TArchiveDialogs::WarnOnGas()
{
    Dialogs().MessageBox(FWindow, FText(11, UploadOnlyOnPetrol), Caption, MB_OK | MB_ICONWARNING);
}

void TArchiveDialogs::WarnNotWritten(const QString& Path, const QString& Reason)
{
    Dialogs().MessageBox(FOwner, FileNotWritten::Text(FText(11, NotWritten), Path, Reason), Caption,
        MB_OK | MB_ICONWARNING);
}

void TArchiveDialogs::WindowKeyUp(TObject*, std::uint16_t& Key, TShiftState)
{
    // Lets the user ask for a change of fuel without leaving the modal window.
    if (Key == VK_F1)
        FModel.RequestFuelSwitchWhenIdle();
}
