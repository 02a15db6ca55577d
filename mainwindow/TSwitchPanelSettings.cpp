/*
 * Connects the switch panel's settings form to the model, the drive and the status picture. The
 * constructor hooks up the form's events; after that a block from the panel enters through
 * OnSettingsBlock, an edit leaves through SettingsChanged as a byte range, and a loaded file
 * replaces the whole block through LoadFile. The panel tests and the older panels' brightness and
 * volume steps first stop the repeat timer and finish by calling the drive's ReportVisiblePanels.
 * The kind last given to OnSettingsBlock decides whether dropped files are taken.
 */
#include "mainwindow/TSwitchPanelSettings.h"

#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "foundation/SystemServices.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/FileNotWritten.h"
#include "mainwindow/SwitchPanelCompositing.h"
#include "mainwindow/SwitchPanelThemes.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelDrive.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "pages/SwitchPanelIni.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TRGBSwitchForm.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSet.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>

namespace {

constexpr int FactoryQuestion = 10, DamagedFile = 34, WrongFile = 46, NotWritten = 902;
constexpr int BrightnessByte = 66;
// Both limits are exclusive: version 256 does not yet show the sound panels, 257 does, and the
// intro check box needs 263 or later.
constexpr std::uint32_t SoundsVersion = 256, IntroVersion = 262;
constexpr std::uint8_t VolumeTestSound = 3;
const QString IniFilter = QStringLiteral("Text files (*.ini)|*.ini|All files |*.*");

void Show(TImage* Picture, const QImage& Image)
{
    // A null image keeps the picture already shown instead of blanking it.
    if (Image.isNull())
        return;
    Picture->Picture().Assign(TPngImage(Image));
    Picture->PictureChanged();
}

} // namespace

TSwitchPanelSettings::TSwitchPanelSettings(TFrmGui& Gui, TGasLevelWindow& GasLevel, TSwitchPanelDrive& Drive,
    TSwitchPanelStatus& Status)
    : FGui(Gui)
    , FGasLevel(GasLevel)
    , FDrive(Drive)
    , FStatus(Status)
    // Owned by the main window, which places a setting editor in it.
    , FForm(new TRGBSwitchForm(&Gui))
    , FSmall(Gui.SwitchPanelImages())
    , FLarge(Gui.SwitchPanelLedImages())
{
    // The form is embedded in the gas-level window, so that window and its Panel9 must exist
    // before this object is made.
    FForm->SetParent(GasLevel.Window()->Panel9);
    FForm->SetAlign(alClient);
    FForm->SetVisible(true);
    FForm->OnSettingsChanged
        = [this](const TUstawieniaCentralki&, int First, int Length) { SettingsChanged(First, Length); };
    FForm->OnPreview = [this](TImage* Picture, int Level, bool Gas, const std::uint8_t* Block, bool Repeat) {
        // DrawPreview uses the connected panel's record and answers false for a picture it leaves
        // to the caller, which is then rendered here from the form's own block, including edits
        // not yet in the model.
        if (!FStatus.DrawPreview(Picture, Level, Gas ? 1 : 0))
            Show(Picture, FSmall.Render(nullptr, Block, Level, Gas ? 1 : 0));
        // A repeated preview also puts the level on the panel itself, if the settings are showing.
        if (Repeat)
            FDrive.ShowPreviewLevelOnPanel(true, FGasLevel.SettingsShown());
    };
    FForm->OnDetailPreview = [this](TImage* Picture, int Level, int State, int Hovered, const std::uint8_t* Block) {
        TSwitchPanelHighlights marks{};
        // A negative or too large Hovered leaves every mark at its default, so no part is
        // highlighted.
        if (Hovered >= 0 && Hovered < static_cast<int>(marks.size()))
            marks[Hovered] = SwitchPanelMarkColour;
        Show(Picture, FLarge.Render(&marks, Block, Level, State));
    };
    // The order is Y before X, in the event and in the hit test alike.
    FForm->OnHitTest
        = [this](double Y, double X) { return SwitchPictureHitTest(FGui.SwitchPanelLedImages().Pictures(), Y, X); };
    FForm->OnFileDropped = [this](const QString& FileName, int Index) {
        // Of several files dropped together the first alone is loaded, and none until a panel of
        // kind 2 has sent its settings.
        if (FAcceptDrops && Index == 0)
            LoadFile(FileName, false);
    };
    FForm->Button4->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchSaveSettings);
    FForm->Button3->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchLoadSettings);
    FForm->Button7->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchFactorySettings);
    FForm->Button11->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchSoundTest);
    FForm->Button12->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchSoundTest);
    FForm->CheckBox41->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::ButtonSwitchSetIntro);
    // The casts give the braced list a single element type. One handler serves the four buttons
    // and tells them apart by Sender.
    for (TButton* test : { static_cast<TButton*>(FForm->BitBtn1), static_cast<TButton*>(FForm->BitBtn2),
             FForm->btnCentralkaJasnoscTest, FForm->btnCentralkaGlosnoscTest })
        test->OnClick = TNotifyEvent(this, &TSwitchPanelSettings::btnCentralkaTestClick);
    FForm->SpinCentralkaJasnosc->OnScroll = TScrollEvent(this, &TSwitchPanelSettings::SpinCentralkaScroll);
    FForm->SpinCentralkaGlosnosc->OnScroll = TScrollEvent(this, &TSwitchPanelSettings::SpinCentralkaScroll);
    FForm->Translate(FGui.LanguageModule());
    FForm->Themes = BuiltInSwitchThemes();
    FForm->FillThemeList();
}

void TSwitchPanelSettings::EnterAdminMode()
{
    // The flag outlives this call: each later settings block shows the sound panels whatever the
    // version.
    FAdmin = true;
    FForm->ShowAdminPanels();
}

QString TSwitchPanelSettings::SettingsFolder() const
{
    const QString beside = QDir(FGui.ProgramFolder).filePath(QStringLiteral("Settings_switch"));
    const QFileInfo folder(beside);
    // Asking for the folder can create it. A folder that exists but is not writable, or one that
    // cannot be made, leads to the documents folder.
    if ((folder.isDir() && folder.isWritable()) || (!folder.exists() && QDir().mkpath(beside)))
        return beside;
    return SystemServices::GetDocumentsFolder();
}

void TSwitchPanelSettings::OnSettingsBlock(int Kind, std::uint32_t Version)
{
    TSterownik& model = *FGui.Controller();
    FAcceptDrops = Kind == 2;
    FForm->SetPanelType(Kind);
    // Kind 1 has a short block, brightness first and volume second; kind 2 has the full settings
    // block. Other kinds set the form's type and nothing more.
    if (Kind == 1) {
        FForm->SpinCentralkaJasnosc->SetPosition(model.SwitchPanel().ShortBlock[0]);
        FForm->SpinCentralkaGlosnosc->SetPosition(model.SwitchPanel().ShortBlock[1]);
    } else if (Kind == 2) {
        FForm->Panel102->SetVisible(Version > SoundsVersion || FAdmin);
        FForm->Panel103->SetVisible(Version > SoundsVersion || FAdmin);
        FForm->CheckBox41->SetVisible(Version > IntroVersion);
        FForm->LoadSwitchSettingsBlock(model.SwitchPanel().Settings);
    }
}

// The form has already changed its block when this runs, so the range is read from there. Length
// bytes from First are written, not the whole block.
void TSwitchPanelSettings::SettingsChanged(int First, int Length)
{
    const TUstawieniaCentralki& block = FForm->Block();
    if (!FGui.Controller()->SwitchPanel().WriteBytes(static_cast<std::uint32_t>(First), block.data() + First,
            static_cast<std::uint32_t>(Length), WriteName()))
        return;
    // A change of the brightness byte alone sends the preview level again. First 66 with Length 1
    // does so; a wider range that merely covers byte 66 does not.
    if (First == BrightnessByte && Length == 1)
        FDrive.ShowPreviewLevelOnPanel(true, FGasLevel.SettingsShown());
}

bool TSwitchPanelSettings::LoadFile(const QString& FileName, bool FromDialog)
{
    TSterownik& model = *FGui.Controller();
    // The file is read into a copy, so a failed load leaves the model and the form unchanged. The
    // copy starts from the form's block for the file dialog and from the model's settings for a
    // dropped file.
    TUstawieniaCentralki block = FromDialog ? FForm->Block() : model.SwitchPanel().Settings;
    const TSwitchPanelIniResult result = LoadSwitchPanelIni(FileName, block);
    if (result != TSwitchPanelIniResult::Loaded) {
        Dialogs().MessageBox(FForm,
            FGui.LanguageModule()->GetMessageText(result == TSwitchPanelIniResult::Missing ? WrongFile : DamagedFile),
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONERROR);
        return false;
    }
    // The model must hold the new block before WriteSettings, which is given just a name and no
    // data.
    model.SwitchPanel().Settings = block;
    // Paint compares level, lamp and kind but not the settings, so without this the old picture
    // would stay when just the settings change.
    FStatus.ForgetPicture();
    model.SwitchPanel().WriteSettings(WriteName());
    return true;
}

TWriteName TSwitchPanelSettings::WriteName() const
{
    // The tab they are on: the panel's settings are one block to the user.
    constexpr int SettingsTab = 1;
    return TWriteName(FGasLevel.Window()->TabSet1->Bar()->tabText(SettingsTab));
}

void TSwitchPanelSettings::ButtonSwitchSaveSettings(TObject*)
{
    // Asks, as every save does, before it replaces a file.
    const QString name
        = FGui.ArchiveDialogs().SaveFileOver(FForm, { QString(), IniFilter, SettingsFolder(), QString() });
    // An empty name means that no file was chosen.
    if (name.isEmpty())
        return;
    // The form's block is saved, so this needs no connection. A returned value is the reason for a
    // failure and goes into the message.
    if (const std::optional<QString> failure = SaveSwitchPanelIni(name, FForm->Block()))
        Dialogs().MessageBox(FForm,
            FileNotWritten::Text(FGui.LanguageModule()->GetMessageText(NotWritten), name, *failure),
            QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
}

void TSwitchPanelSettings::ButtonSwitchLoadSettings(TObject*)
{
    // Loading writes to the panel at once, so the connection is checked before a file is asked
    // for.
    if (!FGui.RequireConnection(FForm))
        return;
    const QString name = Dialogs().OpenFileName(FForm, { QString(), IniFilter, SettingsFolder(), QString() });
    // LoadFile updates the model; the form takes the new settings from there.
    if (!name.isEmpty() && LoadFile(name, true))
        FForm->LoadSwitchSettingsBlock(FGui.Controller()->SwitchPanel().Settings);
}

void TSwitchPanelSettings::ButtonSwitchFactorySettings(TObject*)
{
    if (!FGui.RequireConnection(FForm))
        return;
    if (Dialogs().MessageBox(FForm, FGui.LanguageModule()->GetMessageText(FactoryQuestion), QStringLiteral("PELM VUSK"),
            MB_OKCANCEL | MB_ICONQUESTION)
        != IDOK)
        return;
    FGui.Controller()->SwitchPanel().RestoreFactorySettings(TWriteName(FForm->Button7->Caption()));
}

void TSwitchPanelSettings::ButtonSwitchSoundTest(TObject* Sender)
{
    if (!FGui.RequireConnection(FForm))
        return;
    // Button12 plays the sound event chosen in the form; the other button plays the fixed volume
    // test sound.
    const int sound = Sender == FForm->Button12 ? FForm->GetSoundEvent() : VolumeTestSound;
    FGui.Controller()->SwitchPanel().PlayPanelSound(static_cast<std::uint8_t>(sound));
}

void TSwitchPanelSettings::ButtonSwitchSetIntro(TObject*)
{
    FGui.Controller()->SwitchPanel().SetIntro(FForm->CheckBox41->Checked(), WriteName());
}

void TSwitchPanelSettings::btnCentralkaTestClick(TObject* Sender)
{
    if (!FGui.RequireConnection(FForm))
        return;
    TSterownik& model = *FGui.Controller();
    // Stopped before the test so that the repeated preview level does not overwrite what the test
    // shows. Without a connection the timer is left alone.
    model.SetRepeatTimer(false);
    // The two sound lists count differently: the third item of ComboFlat1 is sent as 3, the third
    // melody as 2. With no melody chosen nothing is played.
    if (Sender == FForm->BitBtn1)
        FGui.TestSwitchPanel();
    else if (Sender == FForm->BitBtn2)
        model.PlayTestSound(static_cast<std::uint8_t>(FForm->ComboFlat1->ItemIndex() + 1));
    else if (Sender == FForm->btnCentralkaJasnoscTest)
        model.SwitchPanel().LightTest();
    else if (FForm->ComboCentralkaMelodia->ItemIndex() >= 0)
        model.SwitchPanel().PlayPanelSound(static_cast<std::uint8_t>(FForm->ComboCentralkaMelodia->ItemIndex()));
    FDrive.ReportVisiblePanels();
}

void TSwitchPanelSettings::SpinCentralkaScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    // Just the end of a scroll is sent, so dragging from 3 to 7 makes one write with 7 instead of
    // one for each step.
    if (Code != scEndScroll)
        return;
    TSterownik& model = *FGui.Controller();
    model.SetRepeatTimer(false);
    if (Sender == FForm->SpinCentralkaJasnosc)
        model.SwitchPanel().SetBrightness(static_cast<std::uint8_t>(Position), WriteName());
    else
        model.SwitchPanel().SetLoudness(static_cast<std::uint8_t>(Position), WriteName());
    // Runs after the write, so the drive can take up again what the stopped timer was doing.
    FDrive.ReportVisiblePanels();
}
