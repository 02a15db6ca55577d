#pragma once

#include "controller/TInformacjeSamochod.h"
#include "controller/TZdarzenieRejestruStanuPracyOld.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TSterownik;
struct TArchiveContent;

// The controller's settings and recording files (.Set, .Scope): saving what
// the model holds, reading a file back for viewing, or uploading chosen
// parts of it to the controller and counting the upload's confirmations.
class TControllerArchives {
public:
    struct TUstawienieDialogow {
        QString SettingsType, RecordingType, OpenTitle, SaveTitle;
    };
    enum TArchivePart {
        apSettings,
        apVehicleInfo,
        apPetrolMap,
        apGasMap,
        apRpmCorrection,
        apReducerTemp,
        apGasTemp,
        apGasPressure,
        apCount
    };

    explicit TControllerArchives(TSterownik& Model);

    // The main window's dialogs: a file dialog (title, filter, folder,
    // proposed name) giving the chosen path or nothing when cancelled, and
    // the read/write option window (mode box enabled) giving OK, the mode
    // (0 read into the program, 1 upload) and the chosen parts.
    using TFileDialogHook = std::function<QString(const QString&, const QString&, const QString&, const QString&)>;
    TFileDialogHook OnSaveArchiveDialog;
    TFileDialogHook OnOpenArchiveDialog;
    std::function<bool(bool, int&, std::array<bool, apCount>&)> OnArchivePartsDialog;
    // Gives the read/write option window its mode texts (item 0 reads into
    // the program, item 1 uploads) and selects item 0.
    std::function<void(const QStringList&)> OnLoadModeList;
    // A file the user chose to save into could not be written: its path
    // and the reason.
    std::function<void(const QString&, const QString&)> OnArchiveNotWritten;
    // Local time of a save; tests replace it.
    std::function<QDateTime()> ArchiveClock;

    static QByteArray DecodeStoredString(std::uint8_t Key, const std::uint8_t* Stored, std::uint32_t Count);
    bool SaveSettingsArchive();
    // What the model holds of its controller as a file keeps it: its
    // sections, operating log and OBD module block, without a recording.
    TArchiveContent ControllerContent() const;
    // The car a controller's content names.
    static TInformacjeSamochod VehicleOf(const TArchiveContent& Controller);
    // Saves a recording with the controller it was made of, which need not
    // be the one the model holds now.
    bool StoreRecordingArchive(const std::uint8_t* Data, std::int32_t Count, const TArchiveContent& Controller);
    // False when the file cannot be written (WriteFailure tells why); an
    // older file of that name is then left as it was. The file holds the
    // given controller's content, or the model's.
    bool WriteArchive(std::int32_t Kind, const QString& FileName);
    bool WriteArchive(std::int32_t Kind, const QString& FileName, TArchiveContent Content);
    const QString& WriteFailure() const { return FWriteFailure; }
    void LoadArchive(std::int32_t Kind, const QString& FileName, bool Apply);
    void OpenRecordingArchive();
    void OpenSettingsArchive();
    void QuickUploadSettings();
    QString& ArchiveFolder(std::int32_t Kind);
    QString ArchiveFilter(std::int32_t Kind) const;
    void SetFileDialogFilters(const TUstawienieDialogow& Texts);
    void SetLoadModeList(const QStringList& Modes);

    // ---- the upload of a settings file's parts
    // Whether an archive's parts may be written: a controller is identified
    // and runs its firmware. Otherwise an opened settings file is only shown.
    bool CanUploadArchive() const;
    void FinishArchiveUpload();
    // An upload whose writes can no longer be confirmed ends, and the owner
    // is told so.
    void BreakOffArchiveUpload();
    // A write reply (its sender and message as the link matches replies)
    // counted when it confirms a write of the running archive upload.
    void CountArchiveWrite(std::uint16_t Identity);
    bool ArchiveApply() const { return FArchiveApply; }
    void SetArchiveApply(bool On) { FArchiveApply = On; }
    // Set while the upload queues its writes: they are tagged as its own.
    bool TagsWrites() const { return FTagArchiveWrites; }
    std::int32_t GetUploadBlockCount() const { return FArchiveBlocksQueued; }
    std::int32_t GetUploadedBlockCount() const { return FArchiveBlocksConfirmed; }

    std::array<std::uint8_t, apCount> ArchiveParts{};
    // Each file version's section sizes.
    std::array<std::array<std::int32_t, 22>, 10> ArchiveLayout{};
    std::vector<TZdarzenieRejestruStanuPracyOld> OldOperatingLog;
    QString SettingsFolder, RecordingFolder;
    QString SettingsFilter, RecordingFilter, OpenDialogTitle, SaveDialogTitle;
    QString LastArchiveName;
    bool ReportPending = false;
    QString ReportAttachmentName;
    std::int32_t RecordingSaveCount = 0;
    std::int32_t RecordingLoadedCount = 0;
    bool RecordingLoaded = false;

private:
    // The two ways an accepted archive reaches the model, and the recording
    // of any file but a settings file.
    void RestoreArchiveView(const TArchiveContent& Content);
    void UploadArchive(const TArchiveContent& Content);
    void LoadRecording(const TArchiveContent& Content);
    // The apply flag and both counts cleared: no upload runs.
    void ClearArchiveUpload();
    bool IsArchiveWriteInFlight(std::uint16_t Identity) const;
    QDateTime ArchiveTime() const;
    bool SaveArchiveAs(std::int32_t Kind, const TArchiveContent& Controller);
    QString AskArchiveToOpen(std::int32_t Kind);

    TSterownik& FModel;
    bool FArchiveApply = false;
    bool FTagArchiveWrites = false;
    std::int32_t FArchiveBlocksQueued = 0;
    std::int32_t FArchiveBlocksConfirmed = 0;
    QString FWriteFailure;
};
