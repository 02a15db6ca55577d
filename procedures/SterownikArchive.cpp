// The controller model's settings and recording archives: saving what the
// model holds, reading a file back for viewing or uploading chosen parts of
// it to the controller, and the commands that ask for the file.
#include "controller/LogColours.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader2_t_.h"
#include "procedures/ArchiveFile.h"
#include "procedures/EArchiveError.h"
#include "procedures/OperatingLogText.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace ArchiveFormat;

namespace {

// Copies the container's elements as they lie in memory, so the size is element count times
// element size: 256 two-byte elements give 512 bytes.
template <class Image>
QByteArray Bytes(const Image& Source)
{
    return QByteArray(reinterpret_cast<const char*>(Source.data()),
        static_cast<qsizetype>(Source.size() * sizeof Source[0]));
}

// Copies the least of Count, the target's size and the section's size; a negative Count asks for
// the whole target. With a 512-byte target, Count 600 and a 300-byte section, 300 bytes are copied
// and the other 212 keep their old values.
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
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i)
        qToLittleEndian(Table[i], bytes.data() + 4 * i);
    return bytes;
}

// Entry i is read from offset 4 * i, so Bytes must hold at least 1024 bytes; unlike CopyInto, this
// does not adapt to a shorter section.
void PressureFromBytes(std::array<std::int32_t, 256>& Table, const QByteArray& Bytes)
{
    for (int i = 0; i < 256; ++i)
        Table[i] = qFromLittleEndian<std::int32_t>(Bytes.constData() + 4 * i);
}

// The folder comes back absolute and with a closing slash: /data/run/a.Set gives /data/run/.
QString FolderOf(const QString& Path)
{
    return QFileInfo(Path).absolutePath() + QLatin1Char('/');
}

// The time an archive is stamped and named with.
QDateTime ArchiveTime(const TSterownik& Model)
{
    return Model.ArchiveClock ? Model.ArchiveClock() : QDateTime::currentDateTime();
}

} // namespace

QByteArray TSterownik::DecodeStoredString(std::uint8_t Key, const std::uint8_t* Stored, std::uint32_t Count)
{
    QByteArray text(reinterpret_cast<const char*>(Stored), static_cast<qsizetype>(Count));
    MorvPacketHeader2_t_::Decode(text.data(), text.data(), Count, Key);
    return text;
}

// Returns a reference, so the save and open helpers can store the chosen folder through it. Any
// kind but SettingsKind gets the recording folder.
QString& TSterownik::ArchiveFolder(std::int32_t Kind)
{
    return Kind == SettingsKind ? SettingsFolder : RecordingFolder;
}

QString TSterownik::ArchiveFilter(std::int32_t Kind) const
{
    return Kind == SettingsKind ? SettingsFilter : RecordingFilter;
}

void TSterownik::SetFileDialogFilters(const TUstawienieDialogow& Texts)
{
    SettingsFilter = QStringLiteral("%1 (*.Set)|*.Set").arg(Texts.SettingsType);
    RecordingFilter = QStringLiteral("%1 (*.Scope)|*.Scope").arg(Texts.RecordingType);
    OpenDialogTitle = Texts.OpenTitle;
    SaveDialogTitle = Texts.SaveTitle;
}

void TSterownik::SetLoadModeList(const QStringList& Modes)
{
    if (OnLoadModeList)
        OnLoadModeList(Modes);
}

// Gathers the model's present state into one content object, which ArchiveFile turns into bytes in
// the WrittenVersion layout and saves. On EArchiveError the message goes to the log, the result is
// false and a pending report stays pending.
bool TSterownik::WriteArchive(std::int32_t Kind, const QString& FileName)
{
    const QDateTime stamp = ArchiveTime(*this);
    TArchiveContent content;
    TSections& s = content.Sections;
    // The three blocks are joined and cut to 512 bytes. RestoreArchiveView copies from the front
    // into an identification block, so the active block has to come first.
    s[secIdentification] = (Bytes(ActiveBlock.Bytes) + Bytes(VehicleBlock) + Bytes(Limits)).left(512);
    s[secLimits] = Bytes(Limits);
    s[secSettings] = Bytes(Settings);
    s[secPetrolMap] = Bytes(PetrolMap);
    s[secGasMap] = Bytes(GasMap);
    s[secErrorReply] = Bytes(ErrorData);
    s[secVehicleInfo] = Bytes(VehicleBlock);
    s[secHistory] = Bytes(HistoryArea);
    s[secRpmCorrection1] = Bytes(Bank1Correction);
    s[secMultiplier] = Bytes(Multiplier);
    s[secPressureA] = PressureBytes(PressureTableA);
    s[secPressureB] = PressureBytes(PressureTableB);
    // This relies on the four OBD map sections being numbered consecutively from secObdPetrolMap,
    // in the order of ObdMaps.
    for (int map = 0; map < 4; ++map)
        s[secObdPetrolMap + map] = Bytes(ObdMaps[static_cast<size_t>(map)]);
    s[secRpmCorrection2] = Bytes(Bank2Correction);
    s[secRefuelLog] = Bytes(RefuelLog);
    if (Kind == RecordingKind) {
        // The clamp keeps the copy inside ScopeBuffer: a negative count gives an empty recording,
        // too large a one the whole buffer.
        const auto count = static_cast<qsizetype>(std::clamp<std::int64_t>(RecordingSaveCount, 0, ScopeBuffer.size()));
        content.Recording = QByteArray(reinterpret_cast<const char*>(ScopeBuffer.data()), count);
        content.ObdScanner = Bytes(FObd.Module().ScannerRing);
    }
    content.OperatingLog = OperatingLogText::Format(OperatingLog);
    // Identity goes before the settings, because RestoreArchiveView skips ObdIdentitySize bytes to
    // find the settings.
    if (FObd.Mode == 2)
        content.ObdModuleInfo = Bytes(FObd.Module().Identity) + Bytes(FObd.Module().Settings);

    try {
        ArchiveFile::Save(FileName, ArchiveFile::Write(content, ArchiveLayout[WrittenVersion], stamp));
    } catch (const EArchiveError& error) {
        LogText(error.Message(), LogColours::Red);
        return false;
    }
    // A waiting report takes the first archive written successfully as its attachment; the flag is
    // cleared so that later saves leave the name alone.
    if (ReportPending) {
        ReportPending = false;
        ReportAttachmentName = FileName;
        NotifyOwner(ceArchiveWritten, 0, 0);
    }
    return true;
}

// Reads a file, then either shows it or uploads its chosen parts; the outcome is told through
// NotifyOwner, as nothing is returned. For any kind but SettingsKind the recording is loaded as
// well.
void TSterownik::LoadArchive(std::int32_t Kind, const QString& FileName, bool Apply)
{
    // An upload still waiting for confirmations gets none it could count
    // from now on. Without a controller to take them nothing is uploaded:
    // the file is shown.
    BreakOffArchiveUpload();
    ClearArchiveUpload();
    FArchiveApply = Apply && CanUploadArchive();
    RecordingLoaded = false;

    // The whole file is read and checked before anything of the model changes.
    TArchiveContent content;
    try {
        content = ArchiveFile::Read(ArchiveFile::Load(FileName), Kind, ArchiveLayout);
    } catch (const EArchiveError& error) {
        LogText(error.Message(), LogColours::Red);
        ClearArchiveUpload();
        // A file that could not be opened leaves LastArchiveName as it was. In the other failures
        // the name is set before the owner is notified.
        if (error.Stage() == EArchiveError::Unopened) {
            NotifyOwner(ceArchiveUnreadable, 0, 0);
            return;
        }
        LastArchiveName = FileName;
        if (error.Stage() == EArchiveError::NewerLayout) {
            NotifyOwner(ceArchiveNewerLayout, 0, 0);
        } else {
            NotifyOwner(ceArchiveUnreadable, 0, 0);
            NotifyOwner(ceArchiveInvalid, 0, 0);
        }
        return;
    }

    const std::int32_t v = content.Version;
    const TSections& s = content.Sections;
    // The refuel log is taken from version 6 files; with another version the model keeps its own.
    // The step stands before the branch, so it applies to viewing and uploading alike.
    if (v == 6) {
        CopyInto(RefuelLog, s[secRefuelLog]);
        const TRefuelLogForm form = NormaliseRefuelLog(RefuelLog.data());
        FRefuelLogState = form.State;
        RefuelLogWideForm = form.WideForm;
    }

    if (!FArchiveApply)
        RestoreArchiveView(content);
    else
        UploadArchive(content);

    if (Kind != SettingsKind)
        LoadRecording(content);

    // This point is reached even when LoadRecording stopped early, so ceArchiveLoaded does not
    // prove that a recording is present; RecordingLoaded does.
    LastArchiveName = FileName;
    SetLinkResult(5, false);
    NotifyOwner(ceArchiveLoaded, 0, 0);
}

void TSterownik::LoadRecording(const TArchiveContent& Content)
{
    // The old recording goes first; a member missing on the way ends the
    // step with what was copied so far and no recording reported.
    std::fill(ScopeBuffer.begin(), ScopeBuffer.end(), 0);
    std::fill(FObd.Module().ScannerRing.begin(), FObd.Module().ScannerRing.end(), 0);
    if (!Content.Recording)
        return;
    CopyInto(ScopeBuffer, *Content.Recording);
    RecordingLoadedCount = static_cast<std::int32_t>(Content.Recording->size());
    // Up to version 3 the recording is complete without scanner data. From version 4 a missing
    // scanner member returns here with ScopeBuffer filled but RecordingLoaded still false, as
    // LoadArchive set it.
    if (Content.Version > 3) {
        if (!Content.ObdScanner)
            return;
        CopyInto(FObd.Module().ScannerRing, *Content.ObdScanner);
    }
    RecordingLoaded = true;
    NotifyOwner(ceRecordingLoaded, 0, 0);
}

// The multiplier-block length the active identification block gives, at most 512.
static qsizetype MultiplierLength(const TIdentyfikacjaSterownika& Block)
{
    // The low byte is at 73 and the high byte at 74: 0x00 and 0x01 give 256, while 0xFF and 0x03
    // give 1023, cut to 512. A length of 0 makes CopyInto copy nothing.
    return std::min<qsizetype>(Block[73] | (Block[74] << 8), TSterownik::MultiplierSize);
}

// Drops the link and replaces the model's data with the file's for viewing. The version tests skip
// what older layouts lack, and the model keeps its values there. Events go out between the copies,
// after the data they announce, so a new section belongs before its event.
void TSterownik::RestoreArchiveView(const TArchiveContent& Content)
{
    const std::int32_t v = Content.Version;
    const TSections& s = Content.Sections;
    Disconnect();
    FArchiveMode = true;
    LastFlagWord = 0;
    CopyInto(Settings, s[secSettings]);
    // The identification goes in before the multiplier is copied further down, because
    // MultiplierLength reads its length from the active block.
    CopyInto((FSelectedController == 2 ? SecondBlock : FirstBlock).Bytes, s[secIdentification]);
    SetActiveInfoBlock(false);
    ApplyInjectionTimeScales();
    BuildInjectorLists();
    CopyInto(PetrolMap, s[secPetrolMap]);
    CopyInto(GasMap, s[secGasMap]);
    CopyInto(Bank1Correction, s[secRpmCorrection1]);
    CopyInto(VehicleBlock, s[secVehicleInfo]);
    ParseVehicleInfo();
    CopyInto(Multiplier, s[secMultiplier], MultiplierLength(ActiveBlock));

    // Version 0 has its log in an older form, kept in a list of its own, and its history and error
    // sections are not used.
    if (v == 0) {
        if (Content.OperatingLog) {
            OldOperatingLog = OperatingLogText::ParseOld(*Content.OperatingLog);
            NotifyOwner(ceOldOperatingLogLoaded, 0, 0);
        }
    } else {
        CopyInto(HistoryArea, s[secHistory]);
        BuildHistoryList();
        NotifyOwner(ceHistoryRead, 0, 0);
        // The length comes from the layout table for the file's version, not from the section
        // itself.
        ParseErrorLists(reinterpret_cast<const std::uint8_t*>(s[secErrorReply].constData()),
            static_cast<std::uint32_t>(ArchiveLayout[static_cast<size_t>(v)][SizeEntry(secErrorReply)]));
        NotifyOwner(ceErrorListsRead, 0, 0);
        // A missing log empties the list, so entries from before the load do not pass for the
        // file's.
        OperatingLog = Content.OperatingLog ? OperatingLogText::Parse(*Content.OperatingLog)
                                            : std::vector<TZdarzenieRejestruStanuPracy>();
        NotifyOwner(ceOperatingLogLoaded, 0, 0);
    }
    if (v > 1) {
        PressureFromBytes(PressureTableA, s[secPressureA]);
        PressureFromBytes(PressureTableB, s[secPressureB]);
        // Setting the two low bits keeps the others: 4 becomes 7. UploadArchive marks entry 0 with
        // the petrol map and entry 1 with the gas map.
        FMapReceived[0] |= 3;
        FMapReceived[1] |= 3;
        for (int map = 0; map < 4; ++map)
            CopyInto(ObdMaps[static_cast<size_t>(map)], s[secObdPetrolMap + map]);
    }
    if (v > 2)
        CopyInto(Bank2Correction, s[secRpmCorrection2]);
    NotifyOwner(ceArchiveIdentityLoaded, 0, 0);

    const bool info = v > 4 && Content.ObdModuleInfo;
    if (info) {
        // The settings follow the identity in this member. If it ends before ObdIdentitySize, mid
        // gives an empty array and nothing is copied.
        CopyInto(FObd.Module().Settings, Content.ObdModuleInfo->mid(ObdIdentitySize));
        NotifyOwner(ceDtcReactionListChanged, 0, 0);
    }
    UpdateSettingsAvailability();
    NotifyOwner(ceArchiveSettings1, 0, 0);
    NotifyOwner(ceArchiveMapsLoaded, 0, 0);
    NotifyOwner(ceVehicleInfoRead, 0, 0);
    NotifyOwner(ceHistoryRead, 0, 0);
    if (info) {
        if (Content.Kind != SettingsKind)
            NotifyOwner(ceArchiveObdCodes, 0, 0);
        // CopyInto stops at the size of Identity, so the settings bytes behind it are left out.
        CopyInto(FObd.Module().Identity, *Content.ObdModuleInfo);
        FObd.Module().UpdateTexts();
        NotifyOwner(ceArchiveObdIdentity, 0, 0);
    }
}

// For each chosen part, copies the file's data into the model first and then calls the write,
// which takes no data argument. Parts not chosen keep the model's values, apart from the
// correction curves.
void TSterownik::UploadArchive(const TArchiveContent& Content)
{
    const std::int32_t v = Content.Version;
    const TSections& s = Content.Sections;
    // Only writes that were queued count, each once: every one of them is
    // confirmed, so the count is reached when the last chosen part is written.
    FTagArchiveWrites = true;
    auto write = [this](bool Queued) { FArchiveBlocksQueued += Queued ? 1 : 0; };

    if (ArchiveParts[apSettings]) {
        CopyInto(Settings, s[secSettings]);
        write(WriteSettingsRange(0, 256));
        // The identification section is not copied on this path, so the length comes from the
        // active block the model already holds, not from the file.
        CopyInto(Multiplier, s[secMultiplier], MultiplierLength(ActiveBlock));
        write(WriteMultiplierBlock());
    }
    if (ArchiveParts[apVehicleInfo]) {
        CopyInto(VehicleBlock, s[secVehicleInfo]);
        ParseVehicleInfo();
        write(WriteVehicleInfo());
    }
    if (ArchiveParts[apPetrolMap]) {
        FMapReceived[0] |= 3;
        CopyInto(PetrolMap, s[secPetrolMap]);
        CopyInto(ObdMaps[0], s[secObdPetrolMap]);
        CopyInto(ObdMaps[2], s[secObdPetrolMap2]);
        write(WritePetrolMap());
        // The OBD maps need a file of version 3 or later and a controller that has them. If each
        // write is queued, a controller with a second bank adds three to the count from a version
        // 3 file, but one from version 2.
        if (v > 2 && FCaps.HasObdMaps()) {
            write(WriteObdPetrolMap());
            if (FCaps.HasSecondBank())
                write(WriteObdPetrolMap2());
        }
    }
    if (ArchiveParts[apGasMap]) {
        FMapReceived[1] |= 3;
        CopyInto(GasMap, s[secGasMap]);
        // Odd entries of ObdMaps are the gas maps, even ones the petrol maps.
        CopyInto(ObdMaps[1], s[secObdGasMap]);
        CopyInto(ObdMaps[3], s[secObdGasMap2]);
        write(WriteGasMap());
        if (v > 2 && FCaps.HasObdMaps()) {
            write(WriteObdGasMap());
            if (FCaps.HasSecondBank())
                write(WriteObdGasMap2());
        }
    }
    if (ArchiveParts[apRpmCorrection]) {
        // The view path also takes the second bank from version 3 on; for older files just bank 1
        // is written.
        if (FCaps.HasSecondBank() && v > 2) {
            CopyInto(Bank2Correction, s[secRpmCorrection2]);
            write(WriteRpmCorrectionBank2(0, 500));
        }
        CopyInto(Bank1Correction, s[secRpmCorrection1]);
        write(WriteRpmCorrectionBank1(0, 500));
    }
    if (FArchiveBlocksQueued > 0)
        NotifyOwner(ceArchiveUploadStarted, 0, 0);

    // The curves are the file's, whether or not its settings are uploaded.
    const auto* fileSettings = reinterpret_cast<const std::uint8_t*>(s[secSettings].constData());
    // The three curves share CorrectionBuffer, so each is copied out before the next one is
    // expanded. Curve 2 lands at offset 512 of CorrectionTables.
    for (int curve = 0; curve < 3; ++curve) {
        ExpandCorrectionCurve(curve, fileSettings);
        std::memcpy(CorrectionTables.data() + 256 * curve, CorrectionBuffer.data(), 256);
    }
    if (ArchiveParts[apGasPressure])
        write(WriteGasPressureCorrection());
    if (ArchiveParts[apReducerTemp])
        write(WriteReducerTempCorrection());
    if (ArchiveParts[apGasTemp])
        write(WriteGasTempCorrection());
    // Cleared after the last write of the upload, so the tag does not carry over to writes made
    // later.
    FTagArchiveWrites = false;

    // Nothing to confirm: no upload runs.
    if (FArchiveBlocksQueued == 0)
        ClearArchiveUpload();
}

namespace {

// The file name a save proposes: make and model of the vehicle, then the time.
QString ProposedArchiveName(const TInformacjeSamochod& Vehicle, const QDateTime& Now)
{
    // Without vehicle data the name starts with Mark_Model_. Both texts are filled in by one arg
    // call, so a make that contains %2 is not expanded again.
    return QStringLiteral("%1_%2_").arg(Vehicle.Make.isEmpty() ? QStringLiteral("Mark") : Vehicle.Make,
               Vehicle.Model.isEmpty() ? QStringLiteral("Model") : Vehicle.Model)
        + Now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// False covers three cases: no dialog is connected, the user chose no file, or WriteArchive
// failed.
bool SaveArchiveAs(TSterownik& Model, std::int32_t Kind)
{
    if (!Model.OnSaveArchiveDialog)
        return false;
    const QString name = Model.OnSaveArchiveDialog(Model.SaveDialogTitle, Model.ArchiveFilter(Kind),
        Model.ArchiveFolder(Kind), ProposedArchiveName(Model.VehicleInfo, ArchiveTime(Model)));
    if (name.isEmpty())
        return false;
    // The folder is remembered before the write, so the next dialog starts there even if this save
    // fails.
    Model.ArchiveFolder(Kind) = FolderOf(name);
    return Model.WriteArchive(Kind, name);
}

// An empty result means that no dialog is connected or no file was chosen; the remembered folder
// then stays unchanged.
QString AskArchiveToOpen(TSterownik& Model, std::int32_t Kind)
{
    if (!Model.OnOpenArchiveDialog)
        return QString();
    const QString name = Model.OnOpenArchiveDialog(Model.OpenDialogTitle, Model.ArchiveFilter(Kind),
        Model.ArchiveFolder(Kind), QString());
    if (!name.isEmpty())
        Model.ArchiveFolder(Kind) = FolderOf(name);
    return name;
}

} // namespace

bool TSterownik::SaveSettingsArchive()
{
    return SaveArchiveAs(*this, SettingsKind);
}

// Puts the data into ScopeBuffer, from which WriteArchive takes the first RecordingSaveCount
// bytes. With Data null the buffer stays as it is and its own bytes are saved. The buffer is
// overwritten before the dialog opens, so cancelling does not bring the old content back.
bool TSterownik::StoreRecordingArchive(const std::uint8_t* Data, std::int32_t Count)
{
    // Never more than the buffer holds, whatever the caller passes.
    RecordingSaveCount = std::clamp<std::int32_t>(Count, 0, static_cast<std::int32_t>(ScopeBuffer.size()));
    if (Data && RecordingSaveCount > 0)
        std::memcpy(ScopeBuffer.data(), Data, static_cast<size_t>(RecordingSaveCount));
    return SaveArchiveAs(*this, RecordingKind);
}

// Apply is false, so a recording is shown and not uploaded; a successful load drops the link
// through RestoreArchiveView.
void TSterownik::OpenRecordingArchive()
{
    const QString name = AskArchiveToOpen(*this, RecordingKind);
    if (name.isEmpty())
        return;
    LoadArchive(RecordingKind, name, false);
}

void TSterownik::OpenSettingsArchive()
{
    const QString name = AskArchiveToOpen(*this, SettingsKind);
    if (name.isEmpty() || !OnArchivePartsDialog)
        return;
    // A mode of 0 means viewing, any other asks for an upload. A false result from the dialog ends
    // the command without loading anything.
    int mode = 0;
    std::array<bool, apCount> parts{};
    if (!OnArchivePartsDialog(FIdentified, mode, parts))
        return;
    // If no upload is possible the file is still opened, but for viewing, and ArchiveParts keeps
    // its earlier choice.
    const bool upload = mode != 0 && CanUploadArchive();
    if (upload) {
        for (int i = 0; i < apCount; ++i)
            ArchiveParts[static_cast<size_t>(i)] = parts[static_cast<size_t>(i)];
        // A nonzero FuelState refuses the upload before the file is read; it is not shown instead.
        if (FuelState != 0) {
            ClearArchiveUpload();
            NotifyOwner(ceArchiveRefusedOnGas, 0, 0);
            return;
        }
    }
    LoadArchive(SettingsKind, name, upload);
}

// Uploads without asking for parts: everything but the vehicle information is chosen.
void TSterownik::QuickUploadSettings()
{
    const QString name = AskArchiveToOpen(*this, SettingsKind);
    if (name.isEmpty())
        return;
    ArchiveParts.fill(1);
    ArchiveParts[apVehicleInfo] = 0;
    // The fuel test matters just when an upload is possible. Otherwise the load goes on, and
    // LoadArchive shows the file although Apply is true.
    if (CanUploadArchive() && FuelState != 0) {
        ClearArchiveUpload();
        NotifyOwner(ceArchiveRefusedOnGas, 0, 0);
        return;
    }
    LoadArchive(SettingsKind, name, true);
}
