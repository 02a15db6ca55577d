/*
 * Moves settings and recordings between the controller model and archive files. Saving collects
 * the model's images into a TArchiveContent, asks for a path and writes the file; loading reads
 * the whole file first, then either shows it in the model or queues the chosen parts as writes to
 * the controller. Which way a load goes is decided by FArchiveApply, set from the caller's wish
 * and from whether a controller can take writes. During an upload two counters are shared: one
 * grows as writes are queued, the other as CountArchiveWrite sees their replies. ArchiveParts must
 * be filled before LoadArchive is called to upload.
 */
#include "controller/archive/TControllerArchives.h"

#include "controller/LogColours.h"
#include "controller/TSterownik.h"
#include "controller/archive/ArchiveFile.h"
#include "controller/archive/EArchiveError.h"
#include "controller/archive/OperatingLogText.h"
#include "controller/archive/TArchiveContent.h"
#include "controller/vehicle/TVehicleRecord.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvConnection.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace ArchiveFormat;

namespace {

// Copies the raw memory of a container, element count times element size, so it also serves images
// whose elements are wider than a byte. The result is its own copy and does not follow later
// changes of the model.
template <class Image>
QByteArray Bytes(const Image& Source)
{
    return QByteArray(reinterpret_cast<const char*>(Source.data()),
        static_cast<qsizetype>(Source.size() * sizeof Source[0]));
}

// Copies the smallest of three byte counts: Count (when not negative), the target's size and the
// section's size. Target bytes past that keep their old values; nothing is cleared. A 256-byte
// target given a 512-byte section takes the first 256 bytes.
template <class Image>
void CopyInto(Image& Target, const QByteArray& Section, qsizetype Count = -1)
{
    const qsizetype limit = static_cast<qsizetype>(Target.size() * sizeof Target[0]);
    const qsizetype n = std::min({ Count < 0 ? limit : Count, limit, Section.size() });
    std::memcpy(Target.data(), Section.constData(), static_cast<size_t>(n));
}

// 256 signed 32-bit values, little-endian.
QByteArray PressureBytes(const std::array<std::int32_t, 256>& Table)
{
    // 256 values of 4 bytes make 1024; value 2 lands in bytes 8 to 11. The byte order is fixed
    // here, so the file does not depend on the machine.
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i)
        qToLittleEndian(Table[i], bytes.data() + 4 * i);
    return bytes;
}

void PressureFromBytes(std::array<std::int32_t, 256>& Table, const QByteArray& Bytes)
{
    // Bytes must hold at least 1024 bytes, as nothing is checked here. Buffers cut by
    // SplitSections are that large even when the file's layout lacks the section.
    for (int i = 0; i < 256; ++i)
        Table[i] = qFromLittleEndian<std::int32_t>(Bytes.constData() + 4 * i);
}

QString FolderOf(const QString& Path)
{
    return QFileInfo(Path).absolutePath() + QLatin1Char('/');
}

} // namespace

TControllerArchives::TControllerArchives(TSterownik& Model) : FModel(Model)
{
    // Fills the rows of layouts 1 to 6; rows 0 and 7 to 9, and entry 11 of every row, stay zero.
    // The conditions below add up, so a later layout keeps all the sizes of the earlier ones:
    // layout 4 equals layout 3 but for its number, and layout 6 is layout 5 plus entry 21.
    // Changing a size here changes how existing files are cut.
    for (int v = 1; v <= 6; ++v) {
        auto& row = ArchiveLayout[v];
        static constexpr std::int32_t Sections[10] = { 512, 1024, 256, 1024, 1024, 128, 256, 512, 1024, 512 };
        row[0] = v;
        for (int i = 0; i < 10; ++i)
            row[1 + i] = Sections[i];
        if (v >= 2)
            for (int i = 12; i <= 17; ++i)
                row[i] = 1024;
        if (v >= 3)
            row[18] = 1024;
        if (v >= 5) {
            row[19] = 64;
            row[20] = 256;
        }
        if (v == 6)
            row[21] = 512;
    }
}

// The time an archive is stamped and named with.
QDateTime TControllerArchives::ArchiveTime() const
{
    return ArchiveClock ? ArchiveClock() : QDateTime::currentDateTime();
}

QByteArray TControllerArchives::DecodeStoredString(std::uint8_t Key, const std::uint8_t* Stored, std::uint32_t Count)
{
    // The constructor copies the stored bytes, so decoding in place leaves the caller's array
    // untouched.
    QByteArray text(reinterpret_cast<const char*>(Stored), static_cast<qsizetype>(Count));
    MorvPacketHeader2_t_::Decode(text.data(), text.data(), Count, Key);
    return text;
}

// Any kind but settings, OtherKind included, shares the recording folder. The result is a
// reference because SaveArchiveAs and AskArchiveToOpen assign the newly chosen folder through it.
QString& TControllerArchives::ArchiveFolder(std::int32_t Kind)
{
    return Kind == SettingsKind ? SettingsFolder : RecordingFolder;
}

QString TControllerArchives::ArchiveFilter(std::int32_t Kind) const
{
    return Kind == SettingsKind ? SettingsFilter : RecordingFilter;
}

void TControllerArchives::SetFileDialogFilters(const TUstawienieDialogow& Texts)
{
    SettingsFilter = QStringLiteral("%1 (*.Set)|*.Set").arg(Texts.SettingsType);
    RecordingFilter = QStringLiteral("%1 (*.Scope)|*.Scope").arg(Texts.RecordingType);
    OpenDialogTitle = Texts.OpenTitle;
    SaveDialogTitle = Texts.SaveTitle;
}

void TControllerArchives::SetLoadModeList(const QStringList& Modes)
{
    if (OnLoadModeList)
        OnLoadModeList(Modes);
}

TArchiveContent TControllerArchives::ControllerContent() const
{
    TArchiveContent content;
    TSections& s = content.Sections;
    // Three blocks laid end to end and cut at 512 bytes, the size the table gives this section.
    // The identification block has to stay first: RestoreArchiveView copies from the start of the
    // section and stops at the block's size.
    s[secIdentification]
        = (Bytes(FModel.ActiveBlock.Bytes) + Bytes(FModel.VehicleBlock) + Bytes(FModel.Limits)).left(512);
    s[secLimits] = Bytes(FModel.Limits);
    s[secSettings] = Bytes(FModel.Settings);
    s[secPetrolMap] = Bytes(FModel.PetrolMap);
    s[secGasMap] = Bytes(FModel.GasMap);
    s[secErrorReply] = Bytes(FModel.ErrorData);
    s[secVehicleInfo] = Bytes(FModel.VehicleBlock);
    s[secHistory] = Bytes(FModel.HistoryArea);
    s[secRpmCorrection1] = Bytes(FModel.Bank1Correction);
    s[secMultiplier] = Bytes(FModel.Multiplier);
    s[secPressureA] = PressureBytes(FModel.PressureTableA);
    s[secPressureB] = PressureBytes(FModel.PressureTableB);
    // Maps 0 to 3 go to sections 13 to 16: petrol, gas, second petrol, second gas. UploadArchive
    // relies on the same numbering when it takes maps 0 and 2 as petrol and 1 and 3 as gas.
    for (int map = 0; map < 4; ++map)
        s[secObdPetrolMap + map] = Bytes(FModel.ObdMaps[static_cast<size_t>(map)]);
    s[secRpmCorrection2] = Bytes(FModel.Bank2Correction);
    s[secRefuelLog] = Bytes(FModel.RefuelLog);
    content.OperatingLog = OperatingLogText::Format(FModel.OperatingLog);
    // In any other mode the member stays unset, which is different from an empty one: readers test
    // for its presence before using it.
    if (FModel.Obd().Mode == 2)
        content.ObdModuleInfo = Bytes(FModel.Obd().Module().Identity) + Bytes(FModel.Obd().Module().Settings);
    return content;
}

TInformacjeSamochod TControllerArchives::VehicleOf(const TArchiveContent& Controller)
{
    // The parser gets a bare pointer with no length, so a short section is padded with zeros to
    // the size of the model's vehicle block. A longer one is not cut, and the content itself is
    // not changed, since block is a copy.
    QByteArray block = Controller.Sections[secVehicleInfo];
    block.resize(std::max<qsizetype>(block.size(), sizeof(TControllerImages::VehicleBlock)), '\0');
    TInformacjeSamochod vehicle;
    TVehicleRecord::ParseVehicleInfo(vehicle, reinterpret_cast<const std::uint8_t*>(block.constData()));
    return vehicle;
}

bool TControllerArchives::WriteArchive(std::int32_t Kind, const QString& FileName)
{
    return WriteArchive(Kind, FileName, ControllerContent());
}

// Content is taken by value because the recording members are added to it here; the caller's
// content stays without them. A failed write is logged and its reason kept in FWriteFailure, which
// SaveArchiveAs passes on to the user.
bool TControllerArchives::WriteArchive(std::int32_t Kind, const QString& FileName, TArchiveContent Content)
{
    const QDateTime stamp = ArchiveTime();
    if (Kind == RecordingKind) {
        // The count is held between 0 and what the buffer has: 5000 asked for with 3000 held saves
        // 3000, and a negative count saves an empty recording.
        const auto count
            = static_cast<qsizetype>(std::clamp<std::int64_t>(RecordingSaveCount, 0, FModel.ScopeBuffer.size()));
        Content.Recording = QByteArray(reinterpret_cast<const char*>(FModel.ScopeBuffer.data()), count);
        Content.ObdScanner = Bytes(FModel.Obd().Module().ScannerRing);
    }

    try {
        ArchiveFile::Save(FileName, ArchiveFile::Write(Content, ArchiveLayout[WrittenVersion], stamp));
    } catch (const EArchiveError& error) {
        FWriteFailure = error.Message();
        FModel.LogText(QStringLiteral("The file %1 cannot be written: %2").arg(FileName, FWriteFailure),
            LogColours::Red);
        return false;
    }
    // A pending report is settled by the first archive that is written successfully; a failed
    // write returns earlier and leaves it pending. The flag is cleared before the owner is told,
    // so an archive written from that notification does not report again.
    if (ReportPending) {
        ReportPending = false;
        ReportAttachmentName = FileName;
        FModel.NotifyOwner(ceArchiveWritten, 0, 0);
    }
    return true;
}

void TControllerArchives::LoadArchive(std::int32_t Kind, const QString& FileName, bool Apply)
{
    // An upload still waiting for confirmations gets none it could count
    // from now on. Without a controller to take them nothing is uploaded:
    // the file is shown.
    BreakOffArchiveUpload();
    // BreakOffArchiveUpload returns without clearing when every write was already confirmed, so
    // the totals of a completed upload are removed here. Otherwise the next upload would add to
    // them.
    ClearArchiveUpload();
    FArchiveApply = Apply && CanUploadArchive();
    RecordingLoaded = false;

    // The whole file is read and checked before anything of the model changes.
    TArchiveContent content;
    try {
        content = ArchiveFile::Read(ArchiveFile::Load(FileName), Kind, ArchiveLayout);
    } catch (const EArchiveError& error) {
        FModel.LogText(error.Message(), LogColours::Red);
        ClearArchiveUpload();
        // A file that could not be opened leaves LastArchiveName at the earlier one; a file that
        // opened but was refused replaces it. A newer layout has its own notification, while the
        // remaining stages send unreadable and then invalid.
        if (error.Stage() == EArchiveError::Unopened) {
            FModel.NotifyOwner(ceArchiveUnreadable, 0, 0);
            return;
        }
        LastArchiveName = FileName;
        if (error.Stage() == EArchiveError::NewerLayout) {
            FModel.NotifyOwner(ceArchiveNewerLayout, 0, 0);
        } else {
            FModel.NotifyOwner(ceArchiveUnreadable, 0, 0);
            FModel.NotifyOwner(ceArchiveInvalid, 0, 0);
        }
        return;
    }

    // Sent while the model still holds the images that the steps below replace.
    FModel.NotifyOwner(ceImagesToBeReplaced, 0, 0);
    const std::int32_t v = content.Version;
    const TSections& s = content.Sections;
    // Only layout 6 gives this section a size. The log is copied first because NormaliseRefuelLog
    // rewrites the model's buffer in place, and the state and form it returns describe that
    // buffer. This is done for viewing and uploading alike.
    if (v == 6) {
        CopyInto(FModel.RefuelLog, s[secRefuelLog]);
        const TRefuelLogForm form = NormaliseRefuelLog(FModel.RefuelLog.data());
        FModel.SetRefuelLogState(form.State);
        FModel.RefuelLogWideForm = form.WideForm;
    }

    // Tests the flag and not the Apply argument: an upload asked for without a usable controller
    // ends up here as a view.
    if (!FArchiveApply)
        RestoreArchiveView(content);
    else
        UploadArchive(content);

    if (Kind != SettingsKind)
        LoadRecording(content);

    LastArchiveName = FileName;
    FModel.SetLinkResult(5, false);
    FModel.NotifyOwner(ceArchiveLoaded, 0, 0);
}

void TControllerArchives::LoadRecording(const TArchiveContent& Content)
{
    // The old recording goes first; a member missing on the way ends the
    // step with what was copied so far and no recording reported.
    FModel.ScopeBuffer.clear();
    // Zeroed before the first return, so a file without a scanner ring does not show the ring of
    // an earlier recording.
    std::fill(FModel.Obd().Module().ScannerRing.begin(), FModel.Obd().Module().ScannerRing.end(), 0);
    if (!Content.Recording)
        return;
    FModel.KeepRecording(reinterpret_cast<const std::uint8_t*>(Content.Recording->constData()),
        Content.Recording->size());
    RecordingLoadedCount = static_cast<std::int32_t>(Content.Recording->size());
    // Up to layout 3 the recording alone is enough. From layout 4 on the scanner ring must be
    // there too, or RecordingLoaded stays false.
    if (Content.Version > 3) {
        if (!Content.ObdScanner)
            return;
        CopyInto(FModel.Obd().Module().ScannerRing, *Content.ObdScanner);
    }
    RecordingLoaded = true;
    FModel.NotifyOwner(ceRecordingLoaded, 0, 0);
}

// The multiplier-block length the active identification block gives, at most 512.
static qsizetype MultiplierLength(const TIdentyfikacjaSterownika& Block)
{
    // Byte 73 is the low half and byte 74 the high half: 0x2C and 0x01 give 300, while 0x58 and
    // 0x02 give 600, which is cut to 512.
    return std::min<qsizetype>(Block[73] | (Block[74] << 8), TSterownik::MultiplierSize);
}

// Replaces the model's images with the file's, after disconnecting and switching to archive mode.
// Images that the file's layout does not have are skipped by the version tests and keep what they
// held. Most notifications follow the copying they concern, so a new section should be copied
// before the notification that shows it.
void TControllerArchives::RestoreArchiveView(const TArchiveContent& Content)
{
    const std::int32_t v = Content.Version;
    const TSections& s = Content.Sections;
    FModel.Disconnect();
    FModel.SetArchiveMode(true);
    FModel.LastFlagWord = 0;
    CopyInto(FModel.Settings, s[secSettings]);
    // Controller 2 has its own block; any other selection uses the first. The copy comes before
    // SetActiveInfoBlock, and both come before MultiplierLength reads ActiveBlock further down, so
    // keep this order.
    CopyInto((FModel.SelectedController() == 2 ? FModel.SecondBlock : FModel.FirstBlock).Bytes, s[secIdentification]);
    FModel.SetActiveInfoBlock(false);
    FModel.ApplyInjectionTimeScales();
    FModel.BuildInjectorLists();
    CopyInto(FModel.PetrolMap, s[secPetrolMap]);
    CopyInto(FModel.GasMap, s[secGasMap]);
    CopyInto(FModel.Bank1Correction, s[secRpmCorrection1]);
    CopyInto(FModel.VehicleBlock, s[secVehicleInfo]);
    FModel.Vehicle().ParseVehicleInfo();
    CopyInto(FModel.Multiplier, s[secMultiplier], MultiplierLength(FModel.ActiveBlock));

    // Layout 0 brings only the old two-text log, kept in OldOperatingLog; the model's history,
    // error lists and current log are left alone.
    if (v == 0) {
        if (Content.OperatingLog) {
            OldOperatingLog = OperatingLogText::ParseOld(*Content.OperatingLog);
            FModel.NotifyOwner(ceOldOperatingLogLoaded, 0, 0);
        }
    } else {
        CopyInto(FModel.HistoryArea, s[secHistory]);
        FModel.History().BuildHistoryList();
        FModel.NotifyOwner(ceHistoryRead, 0, 0);
        // The length comes from the layout's row and not from the buffer, which may be larger than
        // the section was in this file.
        FModel.ParseErrorLists(reinterpret_cast<const std::uint8_t*>(s[secErrorReply].constData()),
            static_cast<std::uint32_t>(ArchiveLayout[static_cast<size_t>(v)][SizeEntry(secErrorReply)]));
        FModel.NotifyOwner(ceErrorListsRead, 0, 0);
        // A file without the member empties the log, so entries from before the load are not taken
        // for the file's.
        FModel.OperatingLog = Content.OperatingLog ? OperatingLogText::Parse(*Content.OperatingLog)
                                                   : std::vector<TZdarzenieRejestruStanuPracy>();
        FModel.NotifyOwner(ceOperatingLogLoaded, 0, 0);
    }
    // Layout 2 is the first with these six sections. Those that a layout 2 file leaves out arrive
    // zero-filled and are copied as zeros.
    if (v > 1) {
        PressureFromBytes(FModel.PressureTableA, s[secPressureA]);
        PressureFromBytes(FModel.PressureTableB, s[secPressureB]);
        FModel.AddMapReceived(0, 3);
        FModel.AddMapReceived(1, 3);
        for (int map = 0; map < 4; ++map)
            CopyInto(FModel.ObdMaps[static_cast<size_t>(map)], s[secObdPetrolMap + map]);
    }
    if (v > 2)
        CopyInto(FModel.Bank2Correction, s[secRpmCorrection2]);
    FModel.NotifyOwner(ceArchiveIdentityLoaded, 0, 0);

    const bool info = v > 4 && Content.ObdModuleInfo;
    if (info) {
        // The settings start at byte 64, behind the identification reply. A member of 64 bytes or
        // less yields nothing here, and the module keeps its settings.
        CopyInto(FModel.Obd().Module().Settings, Content.ObdModuleInfo->mid(ObdIdentitySize));
        FModel.NotifyOwner(ceDtcReactionListChanged, 0, 0);
    }
    FModel.UpdateSettingsAvailability();
    FModel.NotifyOwner(ceArchiveSettings1, 0, 0);
    FModel.NotifyOwner(ceArchiveMapsLoaded, 0, 0);
    FModel.NotifyOwner(ceVehicleInfoRead, 0, 0);
    FModel.NotifyOwner(ceHistoryRead, 0, 0);
    if (info) {
        if (Content.Kind != SettingsKind)
            FModel.NotifyOwner(ceArchiveObdCodes, 0, 0);
        // Takes the front of the member, since the copy stops at the target's size. UpdateTexts
        // has to follow the copy and precede the notification, so that the owner finds texts made
        // from the new bytes.
        CopyInto(FModel.Obd().Module().Identity, *Content.ObdModuleInfo);
        FModel.Obd().Module().UpdateTexts();
        FModel.NotifyOwner(ceArchiveObdIdentity, 0, 0);
    }
}

// Copies each chosen part into the model and queues its write, part by part. A part that is not
// chosen leaves its images in the model untouched, apart from the correction tables, which are
// always rebuilt from the file.
void TControllerArchives::UploadArchive(const TArchiveContent& Content)
{
    const std::int32_t v = Content.Version;
    const TSections& s = Content.Sections;
    // Only writes that were queued count, each once: every one of them is
    // confirmed, so the count is reached when the last chosen part is written.
    FTagArchiveWrites = true;
    auto write = [this](bool Queued) { FArchiveBlocksQueued += Queued ? 1 : 0; };

    if (ArchiveParts[apSettings]) {
        CopyInto(FModel.Settings, s[secSettings]);
        write(FModel.WriteSettingsRange(0, 256));
        // The length is taken from the identification block already active in the model, not from
        // the file's, because nothing in an upload replaces that block.
        CopyInto(FModel.Multiplier, s[secMultiplier], MultiplierLength(FModel.ActiveBlock));
        write(FModel.Maps().WriteMultiplierBlock());
    }
    if (ArchiveParts[apVehicleInfo]) {
        CopyInto(FModel.VehicleBlock, s[secVehicleInfo]);
        FModel.Vehicle().ParseVehicleInfo();
        write(FModel.Vehicle().WriteVehicleInfo());
    }
    if (ArchiveParts[apPetrolMap]) {
        FModel.AddMapReceived(0, 3);
        CopyInto(FModel.PetrolMap, s[secPetrolMap]);
        CopyInto(FModel.ObdMaps[0], s[secObdPetrolMap]);
        CopyInto(FModel.ObdMaps[2], s[secObdPetrolMap2]);
        write(FModel.Maps().WritePetrolMap());
        // The OBD maps are sent only from layout 3 on and only to a controller that has them; the
        // second petrol map needs a second bank as well. A layout 2 file may lack these sections,
        // and sending them would then write zeros.
        if (v > 2 && FModel.Capabilities().HasObdMaps()) {
            write(FModel.Maps().WriteObdPetrolMap());
            if (FModel.Capabilities().HasSecondBank())
                write(FModel.Maps().WriteObdPetrolMap2());
        }
    }
    if (ArchiveParts[apGasMap]) {
        FModel.AddMapReceived(1, 3);
        CopyInto(FModel.GasMap, s[secGasMap]);
        CopyInto(FModel.ObdMaps[1], s[secObdGasMap]);
        CopyInto(FModel.ObdMaps[3], s[secObdGasMap2]);
        write(FModel.Maps().WriteGasMap());
        if (v > 2 && FModel.Capabilities().HasObdMaps()) {
            write(FModel.Maps().WriteObdGasMap());
            if (FModel.Capabilities().HasSecondBank())
                write(FModel.Maps().WriteObdGasMap2());
        }
    }
    if (ArchiveParts[apRpmCorrection]) {
        // Files up to layout 2 have no second-bank table, only a zero-filled buffer, which must
        // not reach the controller.
        if (FModel.Capabilities().HasSecondBank() && v > 2) {
            CopyInto(FModel.Bank2Correction, s[secRpmCorrection2]);
            write(FModel.Maps().WriteRpmCorrectionBank2(0, 500));
        }
        CopyInto(FModel.Bank1Correction, s[secRpmCorrection1]);
        write(FModel.Maps().WriteRpmCorrectionBank1(0, 500));
    }
    if (FArchiveBlocksQueued > 0)
        FModel.NotifyOwner(ceArchiveUploadStarted, 0, 0);

    // The curves are the file's, whether or not its settings are uploaded.
    const auto* fileSettings = reinterpret_cast<const std::uint8_t*>(s[secSettings].constData());
    // Each call expands one curve into the same CorrectionBuffer, so it must be copied out before
    // the next call. Curve 0 goes to offset 0, curve 1 to 256 and curve 2 to 512. The tables are
    // complete before the three correction writes below are queued.
    for (int curve = 0; curve < 3; ++curve) {
        FModel.Maps().ExpandCorrectionCurve(curve, fileSettings);
        std::memcpy(FModel.CorrectionTables.data() + 256 * curve, FModel.CorrectionBuffer.data(), 256);
    }
    if (ArchiveParts[apGasPressure])
        write(FModel.Maps().WriteGasPressureCorrection());
    if (ArchiveParts[apReducerTemp])
        write(FModel.Maps().WriteReducerTempCorrection());
    if (ArchiveParts[apGasTemp])
        write(FModel.Maps().WriteGasTempCorrection());
    // Every write has been queued by now. Left set, the flag would mark the user's later writes as
    // part of the upload and spoil the count.
    FTagArchiveWrites = false;

    // Nothing to confirm: no upload runs.
    if (FArchiveBlocksQueued == 0)
        ClearArchiveUpload();
}

namespace {

// The file name a save proposes: make and model of the vehicle, then the time.
QString ProposedArchiveName(const TInformacjeSamochod& Vehicle, const QDateTime& Now)
{
    // Both texts are put in by one call, so a percent sign with a digit in the make is not
    // mistaken for a place to fill. With no make or model known the name begins with
    // "Mark_Model_".
    return QStringLiteral("%1_%2_").arg(Vehicle.Make.isEmpty() ? QStringLiteral("Mark") : Vehicle.Make,
               Vehicle.Model.isEmpty() ? QStringLiteral("Model") : Vehicle.Model)
        + Now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace

// False means no dialog, a cancelled dialog or a failed write; only the last calls
// OnArchiveNotWritten. The chosen folder is remembered before writing, so it is kept even when the
// write fails.
bool TControllerArchives::SaveArchiveAs(std::int32_t Kind, const TArchiveContent& Controller)
{
    if (!OnSaveArchiveDialog)
        return false;
    const QString name = OnSaveArchiveDialog(SaveDialogTitle, ArchiveFilter(Kind), ArchiveFolder(Kind),
        ProposedArchiveName(VehicleOf(Controller), ArchiveTime()));
    if (name.isEmpty())
        return false;
    ArchiveFolder(Kind) = FolderOf(name);
    if (WriteArchive(Kind, name, Controller))
        return true;
    if (OnArchiveNotWritten)
        OnArchiveNotWritten(name, FWriteFailure);
    return false;
}

// An empty result stands both for a cancelled dialog and for no dialog being set, and callers stop
// on it. The folder changes only when a file was chosen.
QString TControllerArchives::AskArchiveToOpen(std::int32_t Kind)
{
    if (!OnOpenArchiveDialog)
        return QString();
    const QString name = OnOpenArchiveDialog(OpenDialogTitle, ArchiveFilter(Kind), ArchiveFolder(Kind), QString());
    if (!name.isEmpty())
        ArchiveFolder(Kind) = FolderOf(name);
    return name;
}

bool TControllerArchives::SaveSettingsArchive()
{
    // The content is collected before the dialog opens, so the file holds the model as it was when
    // saving was asked for.
    return SaveArchiveAs(SettingsKind, ControllerContent());
}

bool TControllerArchives::StoreRecordingArchive(const std::uint8_t* Data, std::int32_t Count,
    const TArchiveContent& Controller)
{
    // Never more than the buffer holds, whatever the caller passes.
    RecordingSaveCount = static_cast<std::int32_t>(FModel.KeepRecording(Data, Count));
    return SaveArchiveAs(RecordingKind, Controller);
}

void TControllerArchives::OpenRecordingArchive()
{
    const QString name = AskArchiveToOpen(RecordingKind);
    if (name.isEmpty())
        return;
    // Recordings are opened for viewing only, never uploaded.
    LoadArchive(RecordingKind, name, false);
}

void TControllerArchives::OpenSettingsArchive()
{
    const QString name = AskArchiveToOpen(SettingsKind);
    if (name.isEmpty() || !OnArchivePartsDialog)
        return;
    int mode = 0;
    std::array<bool, apCount> parts{};
    if (!OnArchivePartsDialog(FModel.Identified(), mode, parts))
        return;
    // Asking for an upload without a usable controller is not refused; the file is loaded for
    // viewing instead.
    const bool upload = mode != 0 && CanUploadArchive();
    if (upload) {
        // The stored choice is overwritten only for an upload; viewing a file leaves it as it was.
        for (int i = 0; i < apCount; ++i)
            ArchiveParts[static_cast<size_t>(i)] = parts[static_cast<size_t>(i)];
        // Checked before the file is read, so a refusal leaves the model's images as they are.
        // Viewing is allowed whatever the fuel state.
        if (FModel.FuelState != 0) {
            ClearArchiveUpload();
            FModel.NotifyOwner(ceArchiveRefusedOnGas, 0, 0);
            return;
        }
    }
    LoadArchive(SettingsKind, name, upload);
}

void TControllerArchives::QuickUploadSettings()
{
    const QString name = AskArchiveToOpen(SettingsKind);
    if (name.isEmpty())
        return;
    // Everything is uploaded except the vehicle information, so the controller keeps its own.
    ArchiveParts.fill(1);
    ArchiveParts[apVehicleInfo] = 0;
    if (CanUploadArchive() && FModel.FuelState != 0) {
        ClearArchiveUpload();
        FModel.NotifyOwner(ceArchiveRefusedOnGas, 0, 0);
        return;
    }
    // The argument is only a wish: without a usable controller LoadArchive shows the file.
    LoadArchive(SettingsKind, name, true);
}

// ---- the upload's confirmations

void TControllerArchives::FinishArchiveUpload()
{
    // Once cleared, a later BreakOffArchiveUpload finds no upload running and reports nothing.
    ClearArchiveUpload();
    FModel.StartConnectProcedure(true, true);
}

void TControllerArchives::ClearArchiveUpload()
{
    FArchiveBlocksQueued = 0;
    FArchiveBlocksConfirmed = 0;
    FArchiveApply = false;
}

bool TControllerArchives::CanUploadArchive() const
{
    return FModel.Identified() && !FModel.ActiveBlock.IsBootLoader();
}

void TControllerArchives::BreakOffArchiveUpload()
{
    // With 5 of 12 writes confirmed the upload is broken off; with 12 of 12, or none running,
    // nothing happens.
    if (!FArchiveApply || FArchiveBlocksConfirmed >= FArchiveBlocksQueued)
        return;
    // The counts are cleared before the notification, so its handler reads both as zero.
    ClearArchiveUpload();
    FModel.NotifyOwner(ceArchiveBlockConfirmed, usBrokenOff, 0);
}

bool TControllerArchives::IsArchiveWriteInFlight(std::uint16_t Identity) const
{
    if (!FModel.Link())
        return false;
    // The link's current item has to carry the upload's tag, expect a reply of this protocol type
    // and name Identity in one of its two reply slots. The test therefore works only while the
    // confirmed write is still the current item.
    const TTxQueItem& item = FModel.Link()->GetCurTxItem();
    return (item.UserData & TSterownik::udArchiveWrite) && item.Reply.Type == MorvPacketHeader1_t_::ProtocolIndex
        && (item.Reply.Reply.Slot[0] == Identity || item.Reply.Reply.Slot[1] == Identity);
}

void TControllerArchives::CountArchiveWrite(std::uint16_t Identity)
{
    // A write the user made meanwhile (a setting edited) is no block of the upload.
    if (!FArchiveApply || !IsArchiveWriteInFlight(Identity))
        return;
    // Raised before the notification, so the handler reads a count that includes this write.
    // Reaching the queued total sets off nothing further in this method.
    ++FArchiveBlocksConfirmed;
    FModel.NotifyOwner(ceArchiveBlockConfirmed, usConfirmed, 0);
}
