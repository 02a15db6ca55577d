/*
 * Fills three grids with the firmware images that suit the connected controller, OBD module and
 * switch panel, and loads the image of a chosen row. Each Fill...List method reads the device's
 * identification, describes its list by file pattern, header test and filter, and hands it to the
 * shared Fill. Fill offers the catalogue's entries and then the folders' files, sorts the grid and
 * returns the newest candidate. The method then decides whether that one deserves preselecting,
 * and with Announce also brings its page to the user. The controller's filter reads the variant
 * radio buttons, so these must be set before its list is filled.
 */
#include "mainwindow/TFirmwareLists.h"

#include "controller/SwitchPanelBlock.h"
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/LanguageLocale.h"
#include "foundation/MorvFirmImage.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/vcl/TTabSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace FirmwareTexts;
using LanguageKeys::PackTag;

namespace {

constexpr int EmbeddedIconFromEnd = 1;
// More than a picture: LoadFirmwareImage reads a row with this icon from disk and a row with
// another icon from an archive.
constexpr int FileIcon = 0;
constexpr int NewerAvailable = 43;
// Files this large or larger are no image.
constexpr qint64 LargestFile = 0xFFFFFFFFLL;
// Offsets of the controller identification's firmware descriptor.
constexpr int IdentityDescriptor = 42;
constexpr int IdentityVersion = 47;
constexpr int IdentityBuildTime = 48;
// Offsets of the OBD module's identification.
constexpr int ObdDeviceId = 10;
constexpr int ObdConfiguration = 49;
constexpr int ObdBuildTime = 54;
// Offsets of a switch-panel header and of the panel's information block.
constexpr int SwitchDeviceId = 16;
constexpr int SwitchDate = 21;
constexpr int SwitchVersion = 26;
constexpr int PanelState = 53;
constexpr int PanelBootFlag = 54;
constexpr int PanelApplication = 55;
constexpr int PanelApplicationSize = 43;
// Bytes 60 to 62, inside the application's 43 bytes from 55 to 97.
constexpr int PanelFirmwareDate = PanelApplication + 5;

const std::uint8_t* Bytes(const QByteArray& Header)
{
    // The pointer is good only while Header lives unchanged.
    return reinterpret_cast<const std::uint8_t*>(Header.constData());
}

} // namespace

TFirmwareLists::TFirmwareLists(TFrmGui& Gui, TFirmwarePage& Page, const TFirmwareCatalogue& Catalogue)
    : FGui(Gui)
    , FPage(Page)
    , FCatalogue(Catalogue)
{
    for (TRadioButton* button :
        { Page.rdbtnZwykle, Page.rdbtnMasterSlave, Page.rdbtnSumowanieWtryskow, Page.RadioButton1 })
        button->OnClick = TNotifyEvent(this, &TFirmwareLists::chbxFirmwareMasterSlaveClick);
    for (TButton* button : { Page.Button2, Page.Button5, Page.Button6 })
        button->OnClick = TNotifyEvent(this, &TFirmwareLists::Button2Click);
    SetAllHeadings();
    Gui.pgctrlObd->OnChange = TNotifyEvent(this, &TFirmwareLists::pgctrlObdChange);
}

void TFirmwareLists::pgctrlObdChange(TObject*)
{
    // Needed for whichever tab was opened, so it stands before the test.
    FGui.RequestLayout();
    // Images added to the folders meanwhile show when the module's tab opens.
    if (FGui.pgctrlObd->ActivePage() == FGui.tbsModulOBD)
        FillObdModuleFirmwareList(false);
}

QStringList TFirmwareLists::Folders(bool WithSwitchFolder) const
{
    QStringList folders;
    // The order counts: of images with equal times the one offered first is preselected, so a
    // folder earlier in this list wins over a later one.
    if (WithSwitchFolder)
        folders << QDir(FGui.ProgramFolder).filePath(QStringLiteral("Firmware_switch"));
    folders << FGui.SystemSettings().Folder + QStringLiteral("/Firmware")
            << QDir(FGui.ProgramFolder).filePath(QStringLiteral("Firmware"));
    return folders;
}

void TFirmwareLists::SetHeadings(TAdvStringGrid& Grid)
{
    const TModulJezyka& language = *FGui.LanguageModule();
    Grid.SetCells(0, 0, language.GetTagText(PackTag(10, 85, 3)));
    Grid.SetCells(1, 0, language.GetTagText(PackTag(10, 38, 3)));
    Grid.SetCells(2, 0, language.GetTagText(PackTag(10, 37, 3)));
    Grid.SetCells(3, 0, language.GetTagCaption(368));
}

void TFirmwareLists::Translate()
{
    SetAllHeadings();
    // Version and date texts depend on the language, so the rows are written again. False keeps a
    // mere change of language from announcing a page.
    FillControllerFirmwareList(false);
}

void TFirmwareLists::SetAllHeadings()
{
    for (TAdvStringGrid* grid : { FPage.asgridFirmware, FPage.asgridFirmwareModulObd, FPage.AdvStringGrid1 })
        SetHeadings(*grid);
}

// Returns the newest candidate by its number in the order of offering, not by its final row,
// because the sort at the end moves the rows. Without a candidate the returned Row stays negative.
TFirmwareLists::TNewest TFirmwareLists::Fill(const TList& List)
{
    TAdvStringGrid& grid = *List.Grid;
    // The last icon: of four icons, index 3. The list must hold at least two, or this would equal
    // FileIcon and embedded images would be looked for on disk.
    const int embeddedIcon = FPage.imglstIkonyFirmware->Count() - EmbeddedIconFromEnd;
    grid.RemoveAllIcons();
    SetHeadings(grid);
    // The dates are written, and read back to sort, in the language's form.
    grid.SetDateLocale(LanguageLocale::Of(FGui.LanguageModule()->CurrentLanguage()));
    int counter = 1;
    TNewest newest;
    const auto offer = [&](const QByteArray& Header, int Icon, const QString& Source) {
        const std::optional<TRow> row = List.Filter(Header);
        if (!row)
            return;
        // Rows left from an earlier fill are reused and overwritten; the grid grows only when they
        // run out.
        if (counter >= grid.RowCount())
            grid.SetRowCount(counter + 1);
        grid.SetCellIcon(0, counter, Icon);
        // The offering number travels with its row through the sort, and Preselect finds the
        // newest image by it.
        grid.SetObjects(0, counter, counter);
        grid.SetCells(1, counter, row->Version);
        grid.SetCells(2, counter, row->Date);
        grid.SetCells(3, counter, Source);
        // Strictly later: of equal times the one offered first stays, so
        // embedded images win over files.
        if (row->Candidate && (newest.Row < 0 || row->Time > newest.Time))
            newest = { counter, row->Time };
        ++counter;
    };
    for (const TFirmwareCatalogue::TEntry& entry : FCatalogue.Entries())
        if (entry.Kind == List.Kind)
            offer(entry.Header, embeddedIcon, entry.Name);
    for (const QString& folder : List.Folders) {
        // Sorted by name without regard to case, so that among files of equal time the same one
        // comes first on each fill.
        const QFileInfoList files = QDir(folder).entryInfoList({ List.Pattern },
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& info : files) {
            if (info.size() < List.SmallestFile || info.size() >= LargestFile)
                continue;
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // The filter sees just these leading bytes, while the header test also gets the size
            // of the whole file. A file that yields fewer bytes is skipped.
            const QByteArray header = file.read(List.HeaderBytes);
            if (header.size() == List.HeaderBytes && List.HeaderTest(header, info.size()))
                offer(header, FileIcon, info.filePath());
        }
    }
    // Three images leave the counter at 4, which is rows 0 to 3. With no image the counter is
    // still 1, and the grid keeps one row under the heading, blanked below. That row has no icon,
    // by which LoadFirmwareImage refuses it.
    grid.SetRowCount(std::max(counter, 2));
    if (counter == 1)
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, 1, QString());
    TFirmwarePage::SortNewestFirst(grid);
    TFirmwarePage::FitColumns(grid);
    return newest;
}

void TFirmwareLists::Preselect(TAdvStringGrid& Grid, const TNewest& Newest, bool Select, TMemo& Memo)
{
    // Without a selection the memo's text is still set, so the note about a newer image from an
    // earlier fill does not stay.
    if (!Select || Newest.Row < 0) {
        FGui.LanguageModule()->SetControlTextByTag(&Memo, 0);
        return;
    }
    // An image offered third may stand in row 1 after the sort: the row whose object is 3 gets
    // selected.
    for (int row = 1; row < Grid.RowCount(); ++row)
        if (Grid.Objects(0, row) == Newest.Row)
            Grid.SetRow(row);
    FGui.LanguageModule()->SetControlTextByTag(&Memo, PackTag(10, NewerAvailable, 3));
}

void TFirmwareLists::FillControllerFirmwareList(bool Announce)
{
    const TIdentyfikacjaSterownika& identity = FGui.Controller()->ActiveBlock;
    const std::uint32_t device = DeviceId(identity.Data() + TIdentyfikacjaSterownika::FirmwareId);
    const TModulJezyka& language = *FGui.LanguageModule();
    // Files bring 32 header bytes and catalogue entries up to 59, so the filter must keep within
    // the first 32. It captures local variables by reference and must not be kept after this
    // method returns.
    const TList list{ FPage.asgridFirmware, TFirmwareCatalogue::Controller, Folders(false), QStringLiteral("*.*Img"),
        32, 32, &MorvDeviceDef::IsFirmImageHeaderValid, [&](const QByteArray& Header) -> std::optional<TRow> {
            const std::uint8_t* h = Bytes(Header);
            const std::uint8_t configuration = h[DescriptorOffset];
            // The image must agree with each button, checked or not. With rdbtnMasterSlave
            // checked, configurations 1, 2 and 3 pass; 5 fails, as its bit of value 4 asks for
            // rdbtnSumowanieWtryskow too. With rdbtnZwykle checked both bit groups must be zero.
            if (DeviceId(h + DeviceIdOffset) != device
                || FPage.RadioButton1->Checked() != (h[VersionOffset] >= SpecialVersion)
                || FPage.rdbtnMasterSlave->Checked() != bool(configuration & 3)
                || FPage.rdbtnSumowanieWtryskow->Checked() != bool(configuration & 4))
                return std::nullopt;
            const TBuildTime time = BuildTimeAt(h + BuildTimeOffset, 6);
            // The last value says whether the row may be preselected: with Kind 1 any listed
            // image, with Kind 0 only one whose configuration byte equals the controller's own.
            // Other images are listed all the same.
            return TRow{ time, VersionText(h, language),
                DateTimeText(time, true, LanguageLocale::Of(language.CurrentLanguage())),
                identity[TIdentyfikacjaSterownika::Kind] == 1
                    || (identity[TIdentyfikacjaSterownika::Kind] == 0
                        && identity[IdentityDescriptor] == configuration) };
        } };
    const TNewest newest = Fill(list);
    FPage.rdbtnSumowanieWtryskow->SetCaption(VariantText(4, 8));
    FGui.memoInfoBoot->Font()->SetColor(0);
    bool select = false;
    // For Kind 1 the build times are not compared; a descriptor of 0 or 255 rules the selection
    // out. For Kind 0 the newest image must be later than the controller's own build, unless the
    // controller runs a version from SpecialVersion up. Times compare from the first byte on, so
    // 24, 1, 5 is later than 23, 12, 31.
    if (identity[TIdentyfikacjaSterownika::Kind] == 1)
        select = identity[IdentityDescriptor] != 0 && identity[IdentityDescriptor] != 255;
    else if (identity[TIdentyfikacjaSterownika::Kind] == 0)
        select = identity[IdentityVersion] >= SpecialVersion
            || newest.Time > BuildTimeAt(identity.Data() + IdentityBuildTime, 6);
    Preselect(*FPage.asgridFirmware, newest, select, *FGui.memoInfoBoot);
    // One bit a page: index 2 adds the value 4 and leaves the pages already pending. A selection
    // without a candidate announces nothing.
    if (select && newest.Row >= 0 && Announce)
        FGui.SetPendingStartPages(FGui.PendingStartPages() | 1u << FGui.tbsFirmware->PageIndex());
}

void TFirmwareLists::FillObdModuleFirmwareList(bool Announce)
{
    const auto& identity = FGui.Controller()->Obd().Module().Identity;
    const std::uint32_t device = DeviceId(identity.data() + ObdDeviceId);
    const QLocale locale = LanguageLocale::Of(FGui.LanguageModule()->CurrentLanguage());
    const TList list{ FPage.asgridFirmwareModulObd, TFirmwareCatalogue::ObdModule, Folders(false),
        QStringLiteral("*.Img"), 32, 32, &MorvDeviceDef::IsObdModuleImageHeaderValid,
        [&](const QByteArray& Header) -> std::optional<TRow> {
            const std::uint8_t* h = Bytes(Header);
            if (DeviceId(h + DeviceIdOffset) != device)
                return std::nullopt;
            // The last value is true for each image of this device: unlike the controller's list,
            // no configuration has to match.
            const TBuildTime time = BuildTimeAt(h + BuildTimeOffset, 6);
            return TRow{ time, QString::number(h[VersionOffset]), DateTimeText(time, true, locale), true };
        } };
    const TNewest newest = Fill(list);
    bool select = false;
    // The same choice as for the controller, but with no exception for special versions.
    if (identity[0] == 1)
        select = identity[ObdConfiguration] != 0 && identity[ObdConfiguration] != 255;
    else if (identity[0] == 0)
        select = newest.Time > BuildTimeAt(identity.data() + ObdBuildTime, 6);
    Preselect(*FPage.asgridFirmwareModulObd, newest, select, *FGui.memModulOBDInfo);
    if (select && newest.Row >= 0 && Announce) {
        // The module's tab is opened inside the OBD page first, so that it is the one showing when
        // the pending page comes up.
        FGui.pgctrlObd->SetActivePage(FGui.tbsModulOBD);
        FGui.SetPendingStartPages(FGui.PendingStartPages() | 1u << FGui.tbsOBD->PageIndex());
    }
}

void TFirmwareLists::FillSwitchFirmwareList(bool Announce)
{
    const TSterownik& model = *FGui.Controller();
    const std::uint32_t device = DeviceId(model.SwitchPanel().Info.data());
    const QLocale locale = LanguageLocale::Of(FGui.LanguageModule()->CurrentLanguage());
    // A file needs at least 75 bytes, of which 59 are read, as many as the catalogue keeps of a
    // member.
    const TList list{ FPage.AdvStringGrid1, TFirmwareCatalogue::SwitchPanel, Folders(true), QStringLiteral("*.img"), 75,
        TFirmwareCatalogue::HeaderSize, &MorvDeviceDef::IsSwitchImageHeaderValid,
        [&](const QByteArray& Header) -> std::optional<TRow> {
            const std::uint8_t* h = Bytes(Header);
            if (DeviceId(h + SwitchDeviceId) != device)
                return std::nullopt;
            // Runs inside Fill, once for each image that suits the panel. When none does, the
            // controls stay as they were.
            EnableSwitchFirmwareControls(true);
            // Three bytes hold a date without a time of day, hence the false passed on for its
            // text.
            const TBuildTime date = BuildTimeAt(h + SwitchDate, 3);
            return TRow{ date, QString::number(h[SwitchVersion]), DateTimeText(date, false, locale), true };
        } };
    const TNewest newest = Fill(list);
    TBuildTime application{};
    bool applicationSet = false;
    // One byte other than zero is enough to count the application as described. An all-zero block
    // would give a zero date, and any image would pass as newer than that.
    for (int i = 0; i < PanelApplicationSize; ++i)
        applicationSet |= SwitchPanelBlockByte(model, PanelApplication + i) != 0;
    for (int i = 0; i < 3; ++i)
        application[static_cast<size_t>(i)] = SwitchPanelBlockByte(model, PanelFirmwareDate + i);
    const std::uint8_t state = SwitchPanelBlockByte(model, PanelState);
    // State 0 goes by the boot flag alone; state 1 needs a later date and a described application.
    const bool select = (state == 0 && SwitchPanelBlockByte(model, PanelBootFlag) != 0)
        || (state == 1 && newest.Time > application && applicationSet);
    Preselect(*FPage.AdvStringGrid1, newest, select, *FPage.Memo1);
    // This page is activated at once, not added to the pending ones, and just when the model
    // reports a digital panel.
    if (select && newest.Row >= 0 && Announce && model.Switch().HasDigitalPanel())
        FGui.ActivatePage(FGui.tbsCentralkaCyfrowa);
}

void TFirmwareLists::SelectFirmwareVariant()
{
    const TIdentyfikacjaSterownika& identity = FGui.Controller()->ActiveBlock;
    // For another Kind the buttons stay as the user left them.
    if (identity[TIdentyfikacjaSterownika::Kind] != 0)
        return;
    // The low three bits decide: 12 gives 4 and picks rdbtnSumowanieWtryskow, while 5 has a
    // further bit set and picks rdbtnMasterSlave. RadioButton1 is not chosen here.
    const int variant = identity[IdentityDescriptor] & 7;
    TRadioButton* button = variant == 0 ? FPage.rdbtnZwykle
        : variant == 4                  ? FPage.rdbtnSumowanieWtryskow
                                        : FPage.rdbtnMasterSlave;
    button->SetChecked(true);
}

void TFirmwareLists::EnableControllerFirmwareControls(bool Enabled)
{
    // The element type is spelled out because the pointers are of several control classes, from
    // which no common type would be deduced.
    for (TControl* control :
        std::initializer_list<TControl*>{ FPage.rdbtnZwykle, FPage.rdbtnMasterSlave, FPage.rdbtnSumowanieWtryskow,
            FPage.RadioButton1, FPage.Button2, FPage.asgridFirmware, FPage.btnWgrajFirmware, FPage.Button3 })
        control->SetEnabled(Enabled);
}

void TFirmwareLists::EnableSwitchFirmwareControls(bool Enabled)
{
    for (TControl* control : std::initializer_list<TControl*>{ FPage.Button6, FPage.AdvStringGrid1,
             FPage.btnWymianaFirmwareCentralka, FPage.Button11 })
        control->SetEnabled(Enabled);
}

QString TFirmwareLists::DescribeControllerFirmware() const
{
    const TSterownik& model = *FGui.Controller();
    const TIdentyfikacjaSterownika& identity = model.ActiveBlock;
    QString text = VariantText(identity[IdentityDescriptor], identity[TIdentyfikacjaSterownika::InjectorOutputs]);
    // An empty variant text must not leave a comma in front.
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    // Two digits each with a leading zero: the bytes 24, 3 and 5 read 2024-03-05.
    text += QStringLiteral("%1, 20%2-%3-%4")
                .arg(model.VersionText())
                .arg(identity[IdentityBuildTime], 2, 10, QLatin1Char('0'))
                .arg(identity[IdentityBuildTime + 1], 2, 10, QLatin1Char('0'))
                .arg(identity[IdentityBuildTime + 2], 2, 10, QLatin1Char('0'));
    // The version byte goes in front and the rest into brackets. The text is put in last, so a
    // percent sign in it is not taken for a place to fill.
    if (identity[TIdentyfikacjaSterownika::Kind] == 0)
        return QStringLiteral("%1 (%2)").arg(identity[IdentityVersion]).arg(text);
    return text;
}

void TFirmwareLists::Button2Click(TObject* Sender)
{
    if (Sender == FPage.Button2) {
        // First the button, then the list: the filter reads the buttons, and the other order would
        // list images of the variant picked before.
        SelectFirmwareVariant();
        FillControllerFirmwareList(false);
    } else if (Sender == FPage.Button5) {
        FillObdModuleFirmwareList(false);
    } else {
        FillSwitchFirmwareList(false);
    }
}

void TFirmwareLists::chbxFirmwareMasterSlaveClick(TObject*)
{
    // SelectFirmwareVariant is left out on purpose of the click: it would put the controller's own
    // variant back over the user's pick.
    FillControllerFirmwareList(false);
}

QByteArray TFirmwareLists::LoadFirmwareImage(const TAdvStringGrid& Grid, int ResourceId, int Row) const
{
    // Refuses the heading, a row outside the grid and the blank row of an empty list.
    if (Row < 1 || Row >= Grid.RowCount() || Grid.CellIcon(0, Row) < 0)
        return {};
    // This cell holds a member's name or a file's path, and the icon tells which. For a member,
    // ResourceId must name the archive this grid's images came from.
    const QString source = Grid.Cells(3, Row);
    if (Grid.CellIcon(0, Row) != FileIcon)
        return FCatalogue.ReadMember(ResourceId, source);
    return ReadWholeFile(source);
}

QByteArray TFirmwareLists::ReadWholeFile(const QString& Path)
{
    // Only a plain file can hold an image: a pipe or a device picked by
    // mistake would keep the window waiting for bytes that never come.
    if (!QFileInfo(Path).isFile())
        return {};
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly) || file.size() >= LargestFile)
        return {};
    const QByteArray bytes = file.readAll();
    // A read that stops short gives nothing, so that a cut-off image is not taken for a whole one.
    return bytes.size() == file.size() ? bytes : QByteArray();
}
