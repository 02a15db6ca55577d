/*
 * Starts the firmware uploads to the controller, the OBD module and the switch panel. A list row
 * or a chosen file gives the image bytes, and one of three upload methods checks them against the
 * connected device, asks the user and hands them to the controller model's upload object, which
 * all three share. The controller and the OBD module are then sent into their boot loaders. The
 * controller's start may have to wait for petrol, which OnLiveFrame watches for. The switch
 * panel's upload starts directly and OnSwitchPanelStep follows it to its end.
 */
#include "mainwindow/TFirmwareUploadStart.h"

#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/MorvFirmImage.h"
#include "foundation/TModulJezyka.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketReply1_t_.h"
#include "link/TMorvConnection.h"
#include "mainwindow/FGui.h"
#include "mainwindow/FirmwareTexts.h"
#include "mainwindow/TFirmwareCatalogue.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TProgressBar.h"

#include <QtEndian>

#include <vector>

using LanguageKeys::PackTag;
using namespace FirmwareTexts;

namespace {

// Texts of section 11.
constexpr int Proceed = 6;
constexpr int SwitchToPetrol = 7;
constexpr int MasterSlave = 69;
constexpr int SpecialUse = 100;
constexpr int ChangesDefaults = 102;
constexpr int WrongFile = 106;
constexpr int DamagedFile = 34;
constexpr int OutsideFirmwareWindow = 111;
constexpr int ReplacedSuccessfully = 8;
// Texts of section 10.
constexpr int WaitForPetrol = 42;
constexpr int Replacing = 67;
constexpr int UploadFailed = 41;

constexpr int ImageHead = MorvDeviceDef::FirmImageHeaderSize;
constexpr std::uint32_t BlockSize = MorvDeviceDef::FirmImageBlockSize;
constexpr int ObdBlockModeOffset = 31;
constexpr int ObdModuleDeviceId = 10;
constexpr int IdentityDescriptor = 42;
// The live record: byte 7 tells whether the work state counts, byte 8's
// low bits are the work state.
constexpr int LiveStateKnown = 7;
constexpr int LiveWorkState = 8;
// The two low bits can also give 1 and 3. These have no name here and are handled as a controller
// that first has to be asked to change to petrol.
constexpr int Petrol = 0;
constexpr int Switching = 2;
// Smallest image and the window the default-settings scan compares.
constexpr int ShortestImage = 32;
// The window is the 128 scanned settings at four bytes each.
constexpr int ScanWindow = 512;
constexpr int ScannedSettings = 128;

// Besides being what the upload waits for, this header marks whose upload is prepared: the
// controller's start compares it with type 1, the OBD module's start looks for type 4.
TMorvPacketsMsg Awaiting(std::uint8_t Type, std::uint8_t Context, std::uint8_t Message)
{
    TMorvPacketsMsg awaited;
    awaited.Type = MorvPacketHeader1_t_::ProtocolIndex;
    static_cast<MorvPacketReply1_t_&>(awaited.Reply).Initialize(Type, 0, Context, Message);
    return awaited;
}

// Reads four bytes, lowest first, so 01 02 00 00 gives 0x201. The length is not checked here:
// callers make sure beforehand that the image reaches past Offset + 3.
std::uint32_t ImageDevice(const QByteArray& Image, int Offset)
{
    return qFromLittleEndian<std::uint32_t>(Image.constData() + Offset);
}

} // namespace

// The page's grids and buttons must already exist, since their events are set here. The file
// filter stays English until TranslateFilter is called.
TFirmwareUploadStart::TFirmwareUploadStart(TFrmGui& Gui, TFirmwarePage& Page, TFirmwareLists& Lists)
    : FGui(Gui)
    , FPage(Page)
    , FLists(Lists)
{
    TranslateFilter(QStringLiteral("Firmware Image Files"), QStringLiteral("Any file"));
    for (TAdvStringGrid* grid : { Page.asgridFirmware, Page.asgridFirmwareModulObd, Page.AdvStringGrid1 })
        grid->OnDblClickCell = TClickCellEvent(this, &TFirmwareUploadStart::AdvStringGrid1DblClickCell);
    for (TButton* button : { Page.btnWgrajFirmware, Page.btnWgrajFirmwareOBD, Page.btnWymianaFirmwareCentralka })
        button->OnClick = TNotifyEvent(this, &TFirmwareUploadStart::UploadSelectedClick);
    for (TButton* button : { Page.Button3, Page.Button4, Page.Button11 })
        button->OnClick = TNotifyEvent(this, &TFirmwareUploadStart::Button11Click);
}

// Both texts go in with a single arg call, so a percent mark inside the first translation is not
// taken for the second placeholder. Labels and patterns alternate, separated by bars, as the file
// dialog's filter expects.
void TFirmwareUploadStart::TranslateFilter(const QString& FirmwareFiles, const QString& AnyFile)
{
    // Both extensions the images come with stay offered in every language.
    FFilter = QStringLiteral("%1 (*.img; *.morvImg)|*.img;*.morvImg|%2 (*.*)|*.*").arg(FirmwareFiles, AnyFile);
}

// Takes the same path as a double click on the grid's current row, so the checks of the connection
// and the row are made in one place. The column is passed as 0 because the handler ignores it.
void TFirmwareUploadStart::UploadSelectedClick(TObject* Sender)
{
    TAdvStringGrid* grid = Sender == FPage.btnWgrajFirmware ? FPage.asgridFirmware
        : Sender == FPage.btnWgrajFirmwareOBD               ? FPage.asgridFirmwareModulObd
                                                            : FPage.AdvStringGrid1;
    AdvStringGrid1DblClickCell(grid, grid->Row(), 0);
}

void TFirmwareUploadStart::AdvStringGrid1DblClickCell(TObject* Sender, int Row, int)
{
    auto* grid = static_cast<TAdvStringGrid*>(Sender);
    // Row 0 is the heading, and a grid without a current row may give a negative number; neither
    // names an image.
    if (!FGui.RequireConnection() || Row <= 0 || Row >= grid->RowCount())
        return;
    // The OBD module's list reads from the same archive as the controller's; only the switch panel
    // has one of its own.
    if (grid == FPage.AdvStringGrid1)
        UploadSwitchPanelFirmware(FLists.LoadFirmwareImage(*grid, TFirmwareCatalogue::SwitchArchive, Row));
    else if (grid == FPage.asgridFirmwareModulObd)
        UploadObdModuleFirmware(FLists.LoadFirmwareImage(*grid, TFirmwareCatalogue::ControllerArchive, Row));
    else
        UploadControllerFirmware(FLists.LoadFirmwareImage(*grid, TFirmwareCatalogue::ControllerArchive, Row));
}

void TFirmwareUploadStart::Button11Click(TObject* Sender)
{
    if (!FGui.RequireConnection())
        return;
    TFileDialogRequest request;
    request.Filter = FFilter;
    request.InitialDir = FGui.SystemSettings().Folder + QStringLiteral("/Firmware/");
    const QString path = Dialogs().OpenFileName(&FGui, request);
    if (path.isEmpty())
        return;
    // A file that cannot be read gives an empty array. It needs no test here, because the upload
    // methods count an image that short as damaged and say so.
    const QByteArray image = TFirmwareLists::ReadWholeFile(path);
    if (Sender == FPage.Button3)
        UploadControllerFirmware(image);
    else if (Sender == FPage.Button4)
        UploadObdModuleFirmware(image);
    else
        UploadSwitchPanelFirmware(image);
}

// Only the OK button counts as consent, so cancelling or closing the box means no. Flags therefore
// has to offer a Cancel button for the question to be a real choice.
bool TFirmwareUploadStart::Ask(int Key, unsigned Flags)
{
    const QString text = FGui.LanguageModule()->GetTagText(PackTag(11, Key, 3));
    return Dialogs().MessageBox(&FGui, text, QStringLiteral("PELM VUSK"), Flags) == IDOK;
}

void TFirmwareUploadStart::Refuse(int Key)
{
    const QString text = FGui.LanguageModule()->GetTagText(PackTag(11, Key, 3));
    Dialogs().MessageBox(&FGui, text, QStringLiteral("PELM VUSK"), MB_OK | MB_ICONERROR);
}

// Looks for the controller's present settings limits anywhere in the descrambled image. The window
// moves on one byte at a time because the table's place is not known. The payload must not be
// negative, since it becomes the buffer's size; the caller asks only when it is above 512.
bool TFirmwareUploadStart::DefaultsMatch(const QByteArray& Image) const
{
    const qint64 payload = MorvDeviceDef::FirmImagePayloadSize(Image.size());
    std::vector<quint8> plain(static_cast<size_t>(payload));
    MorvDeviceDef::DescrambleFirmImage(Image, plain);
    const auto& limits = FGui.Controller()->Limits;
    // The last window ends exactly at the payload's end: a payload of 1000 bytes is tried at 0 to
    // 488.
    for (qint64 at = 0; at + ScanWindow <= payload; ++at) {
        bool match = true;
        for (int setting = 0; setting < ScannedSettings && match; ++setting) {
            // Only the first two bytes of each group of four are compared. Setting 5, for example,
            // compares the bytes at + 20 and at + 21 with limits 20 and 21. The first difference
            // ends the window.
            const quint8* group = plain.data() + at + 4 * setting;
            match = group[0] == limits[4 * setting] && group[1] == limits[4 * setting + 1];
        }
        if (match)
            return true;
    }
    return false;
}

// The checks of the file come first, then the questions, and nothing is handed to the upload
// before the last one is confirmed. A refusal or a Cancel up to there leaves the upload object as
// it was. A true result means that the upload is prepared; it may still be waiting for petrol.
bool TFirmwareUploadStart::UploadControllerFirmware(const QByteArray& Image)
{
    if (!FGui.RequireControllerOnline())
        return false;
    TSterownik& model = *FGui.Controller();
    const TIdentyfikacjaSterownika& identity = model.ActiveBlock;
    const qint64 payload = MorvDeviceDef::FirmImagePayloadSize(Image.size());
    // An image for another device says so; one that names this device but
    // is cut short or fails its check is damaged, as is a file that gave
    // nothing to read.
    const bool named = Image.size() > ShortestImage;
    // The size test has to stay in front, as it keeps ImageDevice from reading beyond a short or
    // empty image.
    if (named
        && ImageDevice(Image, DeviceIdOffset) != DeviceId(identity.Data() + TIdentyfikacjaSterownika::FirmwareId)) {
        Refuse(WrongFile);
        return false;
    }
    // The check of the contents runs last, only on an image longer than 32 bytes with a positive
    // payload.
    if (!named || payload <= 0 || !MorvDeviceDef::CheckFirmImage(Image)) {
        Refuse(DamagedFile);
        return false;
    }
    const auto* header = reinterpret_cast<const std::uint8_t*>(Image.constData());
    const std::uint8_t version = header[VersionOffset];
    // The second button is the default, so pressing Enter at one of these warnings cancels the
    // upload.
    constexpr unsigned warning = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2;
    if (version >= SpecialVersion && !Ask(SpecialUse, warning))
        return false;
    // Values 1, 2 and 3 of the two low bits all bring the question; higher bits of the descriptor
    // have no part in it.
    if ((identity[IdentityDescriptor] & 3) && !Ask(MasterSlave, MB_OKCANCEL | MB_ICONWARNING))
        return false;
    // A controller already in its boot loader skips both comparisons. Otherwise a controller
    // inside the firmware window is asked about an image outside it, and one that is not inside is
    // asked when its limits are not found in the image. DefaultsMatch stands behind the cheaper
    // tests because it descrambles and scans the whole payload.
    if (!identity.IsBootLoader()) {
        if (model.Capabilities().InFirmwareWindow()) {
            if (!TFirmwareCapabilities::IdentityInFirmwareWindow(header + DescriptorOffset)
                && !Ask(OutsideFirmwareWindow, warning))
                return false;
        } else if (payload > ScanWindow && version < SpecialVersion && !DefaultsMatch(Image)
            && !Ask(ChangesDefaults, warning)) {
            return false;
        }
    }
    if (!Ask(Proceed, MB_OKCANCEL | MB_ICONQUESTION))
        return false;

    // This has to come before the boot loader is entered, since EnterBootloader tests what is
    // stored here. The end is an offset into the image, header included, not the payload's length.
    model.Upload().Prepare(Image, ImageHead, static_cast<std::uint32_t>(payload) + ImageHead, BlockSize,
        ImageDevice(Image, DeviceIdOffset), Awaiting(1, 0, 0));
    // The bar counts in offsets into the image, like the upload: it runs from the end of the
    // header to the end of the payload.
    FGui.pbarAktualizacja->SetMin(ImageHead);
    FGui.pbarAktualizacja->SetMax(static_cast<int>(payload) + ImageHead);
    FGui.pbarAktualizacja->SetPosition(0);
    FGui.ReportVisiblePanels();
    // Without a valid work state, or with the boot loader already running, there is no petrol to
    // wait for and the start is made at once.
    if (!identity.IsBootLoader() && model.LiveRecord[LiveStateKnown] != 0) {
        switch (model.LiveRecord[LiveWorkState] & 3) {
        case Petrol:
            EnterBootloader();
            break;
        case Switching:
            Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetTagText(PackTag(11, SwitchToPetrol, 3)),
                QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
            return false;
        default:
            // The wait ends in OnLiveFrame, which starts the prepared upload once the live record
            // reports petrol.
            FGui.memoInfoBoot->Font()->SetColor(0);
            FGui.LanguageModule()->SetControlTextByTag(FGui.memoInfoBoot, PackTag(10, WaitForPetrol, 3));
            model.RequestFuelSwitchWhenIdle();
            break;
        }
    } else {
        EnterBootloader();
    }
    return true;
}

// The conditions are tested again because the call may come from OnLiveFrame long after the image
// was prepared, when the link or the connected controller may have changed. SendBootOn stands last
// in the chain, so the command goes out only when the rest holds, and a false result leaves the
// controls as they were.
bool TFirmwareUploadStart::EnterBootloader()
{
    TSterownik& model = *FGui.Controller();
    if (!FGui.MorvConnection1->IsValid() || model.Upload().Position() >= model.Upload().EndOffset()
        || model.Upload().Image().isEmpty() || !(model.Upload().AwaitedReply() == Awaiting(1, 0, 0))
        || model.Upload().BlockSize() != BlockSize
        || model.Upload().Identifier() != DeviceId(model.ActiveBlock.Data() + TIdentyfikacjaSterownika::FirmwareId)
        || !model.SendBootOn())
        return false;
    FLists.EnableControllerFirmwareControls(false);
    // Firmware mode also makes OnLiveFrame return early, so later live frames do not send the
    // command again.
    FGui.SetFirmwareMode(true);
    // The dials show nothing while the boot loader runs; they come back
    // with the next settings read.
    FGui.LiveViews().Gauges().SetEnabled(false);
    FGui.memoInfoBoot->Font()->SetColor(0);
    FGui.LanguageModule()->SetControlTextByTag(FGui.memoInfoBoot, PackTag(10, Replacing, 3));
    return true;
}

// Starts an upload that UploadControllerFirmware left waiting. The upload object is shared, so the
// awaited reply is compared too: an image prepared for the OBD module waits for type 4 and is
// passed over here.
void TFirmwareUploadStart::OnLiveFrame()
{
    const TSterownik& model = *FGui.Controller();
    if (FGui.FirmwareMode() || FGui.ConnectingMode() || model.ActiveBlock.IsBootLoader()
        || model.Upload().Position() >= model.Upload().EndOffset() || model.Upload().Image().isEmpty()
        || model.LiveRecord[LiveStateKnown] == 0 || (model.LiveRecord[LiveWorkState] & 3) != Petrol
        || !(model.Upload().AwaitedReply() == Awaiting(1, 0, 0)))
        return;
    EnterBootloader();
}

// Follows the controller's order, with the device first, then damage, then the question, but has
// no warnings about versions or settings. Size stays 0 for a file of 32 bytes or less, which is
// thus reported as damaged.
bool TFirmwareUploadStart::UploadObdModuleFirmware(const QByteArray& Image)
{
    TSterownik& model = *FGui.Controller();
    const bool named = Image.size() > ShortestImage;
    if (named
        && ImageDevice(Image, DeviceIdOffset) != DeviceId(model.Obd().Module().Identity.data() + ObdModuleDeviceId)) {
        Refuse(WrongFile);
        return false;
    }
    // A header that announces more than the file holds: the image is cut.
    const std::uint32_t size = named ? MorvDeviceDef::ObdModuleImageDataSize(Image, Image.size()) : 0;
    if (size == 0) {
        Refuse(DamagedFile);
        return false;
    }
    if (!Ask(Proceed, MB_OKCANCEL | MB_ICONQUESTION))
        return false;
    // The mode byte at offset 31 can be read here, because a size other than 0 implies an image of
    // at least 33 bytes.
    const std::uint32_t blockSize
        = MorvDeviceDef::ObdModuleImageBlockSize(Image, static_cast<std::uint8_t>(Image[ObdBlockModeOffset]));
    model.Upload().Prepare(Image, ImageHead, size + ImageHead, blockSize, ImageDevice(Image, DeviceIdOffset),
        Awaiting(4, 6, 241));
    FGui.pbarAktualizacjaObd->SetMin(ImageHead);
    FGui.pbarAktualizacjaObd->SetMax(static_cast<int>(size) + ImageHead);
    FGui.pbarAktualizacjaObd->SetPosition(0);
    FGui.ReportVisiblePanels();
    if (EnterObdModuleBootloader())
        return true;
    Refuse(WrongFile);
    return false;
}

// The type of the awaited reply sits in the top three bits of its first byte, so type 4 means a
// byte from 0x80 to 0x9F. As with the controller, the command is sent last, after the identifier
// was found to match the connected module.
bool TFirmwareUploadStart::EnterObdModuleBootloader()
{
    TSterownik& model = *FGui.Controller();
    if (!model.Upload().IsObdModuleImageReady()
        || model.Upload().AwaitedReply().Type != MorvPacketHeader1_t_::ProtocolIndex
        || (model.Upload().AwaitedReply().Reply.Slot[0] & 0xFF) >> 5 != 4
        || model.Upload().Identifier() != DeviceId(model.Obd().Module().Identity.data() + ObdModuleDeviceId)
        || !model.Obd().Module().SendBootOn())
        return false;
    FGui.ObdPage().UpdateControls(true);
    FGui.LanguageModule()->SetControlTextByTag(FGui.memModulOBDInfo, PackTag(10, Replacing, 3));
    return true;
}

// Sorts the image into one of three cases: for another panel, damaged, or fitting. Only a fitting
// one brings the question. An intact image that is too large for the panel ends with the same text
// as one for another panel.
bool TFirmwareUploadStart::UploadSwitchPanelFirmware(const QByteArray& Image)
{
    TSterownik& model = *FGui.Controller();
    constexpr int switchHead = 59;
    // The payload is what remains after 75 bytes, so 76 is the smallest size with anything to
    // send. An image of 60 to 75 bytes can still name its device but has a payload of 0 and counts
    // as damaged.
    const qint64 payload = Image.size() >= 76 ? Image.size() - 75 : 0;
    // Two bytes, the lower first: 0x00 and 0x04 give 1024.
    const auto word
        = [&](int Offset) { return model.SwitchPanel().Info[Offset] | model.SwitchPanel().Info[Offset + 1] << 8; };
    const bool named = Image.size() > switchHead;
    const bool otherPanel = named && ImageDevice(Image, 16) != DeviceId(model.SwitchPanel().Info.data());
    // Cut short or failing its digest, an image for this panel is damaged;
    // the question is not asked for it.
    const bool damaged = !otherPanel && (!named || payload <= 0 || !MorvDeviceDef::CheckSwitchImageDigest(Image));
    // The product of the two words is the most the payload may measure, so 64 and 1024 allow 65536
    // bytes. It is taken in 64 bits because two words near 65535 would overflow an int.
    if (!otherPanel && !damaged && static_cast<qint64>(word(49)) * word(51) >= payload) {
        if (!Ask(Proceed, MB_OKCANCEL | MB_ICONQUESTION))
            return false;
        // The bar is set after Start, because its limits are read back from the upload. When Start
        // returns false, control falls through to the refusal at the end.
        if (model.Upload().Start(Image, 4)) {
            FGui.LanguageModule()->SetControlTextByTag(FPage.Memo1, PackTag(10, Replacing, 3));
            TProgressBar& bar = *FPage.pBarWymianaFirmwareCentralka;
            bar.SetMin(static_cast<int>(model.Upload().Position()));
            bar.SetMax(static_cast<int>(model.Upload().EndOffset()));
            bar.SetPosition(static_cast<int>(model.Upload().Position()));
            // The panel's page is busy with the upload.
            FLists.EnableSwitchFirmwareControls(false);
            FGui.SwitchPanelViews().EnableButtons(false);
            return true;
        }
    }
    // Reached by an image that was turned down and by a failed Start. Cancelling the question
    // returns earlier and does not come here.
    model.Upload().Finish();
    FGui.ReportVisiblePanels();
    Refuse(damaged ? DamagedFile : WrongFile);
    return false;
}

// Until the upload has ended only the bar moves and State is not looked at. At the end, each state
// other than usFinished is reported as a failure.
void TFirmwareUploadStart::OnSwitchPanelStep(bool Ended, int State)
{
    TProgressBar& bar = *FPage.pBarWymianaFirmwareCentralka;
    if (!Ended) {
        bar.SetPosition(static_cast<int>(FGui.Controller()->Upload().Position()));
        return;
    }
    bar.SetPosition(bar.Min());
    // Undoes the two locks set when the upload started, whether it succeeded or not. The panel's
    // information is then asked for again, since the next image is measured against it.
    FLists.EnableSwitchFirmwareControls(true);
    FGui.SwitchPanelViews().EnableButtons(true);
    FGui.SwitchPanelViews().ReadSwitchPanelInfo(true);
    // A finished upload says so; one the panel broke off says it failed
    // instead of leaving the page silent.
    const std::int32_t tag = State == usFinished ? PackTag(11, ReplacedSuccessfully, 3) : PackTag(10, UploadFailed, 3);
    FPage.Memo1->Font()->SetColor(0);
    FGui.LanguageModule()->SetControlTextByTag(FPage.Memo1, tag);
}
