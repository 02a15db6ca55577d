#pragma once
// The program's model of the gas-injection controller: the device kinds that
// answered, the identification blocks, copies of the controller's memory
// areas, the descriptor tables of settings, live values and OBD PIDs, and the
// state of connection and polling. It turns requests into packets on the
// packet link (which it never owns), acts on every reply and reports to its
// owner through one event callback and one log callback. Main thread only.
#include "controller/TControllerEvent.h"
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TNastawa.h"
#include "controller/TBladObd.h"
#include "controller/TObslugaOBD.h"
#include "controller/TParametrBiezacy.h"
#include "controller/TPidObd.h"
#include "controller/TSwitchPanelRecord.h"
#include "link/TMorvPacketsMsg.h"
#include "procedures/TEngineDetector.h"
#include "procedures/TKalibracja.h"
#include "procedures/TRekordZmiana.h"
#include "procedures/TZdarzenia.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class TMorvConnection;
struct TTxQueItem;
class TTimer;
class TObject;
class TComponent;
namespace Vcl::Morvctrls {
class TPrecTimer;
}

class TSterownik {
public:
    // Device kinds that may answer the identification.
    enum TDeviceKind {
        dkWithObd, dkStandard, dkStandardWithObd, dkMaster, dkMasterWithObd, dkSlave, dkSlaveWithObd, dkCount
    };
    // Connection phases kept in the poll clock's Tag.
    enum TPollPhase { ppIdle = 0, ppConnecting = 1, ppEvaluating = 2, ppPolling = 3 };
    // Flags of a transmit-queue item's UserData.
    static constexpr std::int32_t udDevicePacket = 1;
    static constexpr std::int32_t udPassThrough = 2;
    // Reply time-out and retries of ordinary requests.
    static constexpr std::uint32_t DefaultTimeOut = 250;
    static constexpr std::uint32_t DefaultRetries = 11;

    static constexpr unsigned SettingCount = 300;
    static constexpr unsigned LiveValueCount = 35;
    static constexpr unsigned ObdPidCount = 136;
    static constexpr unsigned UnitTextCount = 28;
    static constexpr unsigned MapSize = 1024;
    static constexpr unsigned MapWidth = 32;
    static constexpr unsigned LiveRecordSize = 128;
    static constexpr unsigned ScopeBufferSize = 10 * 1024 * 1024;
    static constexpr unsigned ObdScannerRecords = 1800;
    static constexpr unsigned MultiplierSize = 512;

    // The main window's hook for the read/write block selection window: it
    // creates the window (binding its F1 key to OnTransferWindowKeyUp); the
    // model owns what it returns.
    static inline std::function<TComponent*(TSterownik&)> TransferWindowFactory;

    explicit TSterownik(TControllerEventHandler OnEvent);
    ~TSterownik();
    TSterownik(const TSterownik&) = delete;
    TSterownik& operator=(const TSterownik&) = delete;

    // ---- owner's settings
    TMorvConnection* Link() const { return FLink; }
    void SetLink(TMorvConnection* Link) { FLink = Link; }
    void SetLogHandler(TControllerLogHandler Handler) { FOnLog = Handler; }
    TClosure<bool()> OnKeepRunning;
    TClosure<void(const TTxQueItem&)> OnReplyLossHook;
    TClosure<void(std::uint8_t)> OnMapMaximum;
    TClosure<void(int)> OnExpandCorrectionCurve;

    // ---- events and log
    void NotifyOwner(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t Argument2);
    void LogText(const QString& Text, std::uint32_t Colour);
    void Log(const char* Text, std::uint32_t Colour);
    bool HasLogHandler() const { return static_cast<bool>(FOnLog); }

    // ---- link access
    bool IsLinkValid() const;
    void CloseLink();
    bool IsTxQueueEmpty() const;

    // ---- transmitter
    void EstablishSession();
    bool SendCommand(std::uint8_t Context, std::uint8_t Message, std::uint8_t Argument, std::uint32_t TimeOut,
        std::uint32_t Retries);
    bool SendShortCommand(std::uint8_t Command, std::uint8_t Argument, std::uint32_t TimeOut, std::uint32_t Retries);
    bool SendModuleSessionCommand(std::uint8_t Message, std::uint32_t TimeOut, std::uint32_t Retries);
    bool QueueRequest(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length,
        std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData);
    bool QueueRequestArray(std::uint8_t Context, std::uint8_t Message, const QByteArray& Data, std::uint32_t TimeOut,
        std::uint32_t Retries, std::int32_t UserData);
    bool SendRequest(std::uint8_t Area, std::uint8_t Page);
    bool IsForSecondController(std::uint8_t Context, std::uint8_t Message) const;
    bool WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data, std::uint32_t TotalSize,
        std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset);
    bool WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize, std::uint32_t BlockSize,
        std::uint32_t Length, std::uint32_t Offset);
    bool SendCorrectionTable(std::uint32_t Index);
    bool WriteMapWindow(std::uint8_t Block, std::uint8_t Piece, std::uint32_t Offset, std::uint32_t Length,
        const std::uint8_t* Source, std::uint32_t SourceSize, std::uint32_t SourceWidth);
    bool PollLiveData();
    bool SendIdentify(bool Second, bool WithReturn, std::uint32_t TimeOut, std::uint32_t Retries);
    bool SendPasswordLock(bool ThroughSettings, const std::uint8_t Code[3]);
    bool SendFuelSwitch();
    bool SendForcedSwitch(bool Gas);
    bool SendFlatMultiplier(std::uint8_t Value);
    bool SendSound(std::uint8_t Sound);
    // Protocol-2 packets to bus devices behind the controller.
    bool QueueDevicePacket(TTxQueItem*& Item, std::uint8_t*& Header, std::uint32_t PacketLength,
        std::uint8_t SecondDevice, std::uint8_t Message, std::uint8_t FirstDevice, std::uint8_t Argument);
    bool FinishDevicePacket(TTxQueItem& Item, std::uint8_t* Header, std::uint32_t ExtraTimeOut, bool LeadIn,
        bool AwaitReply);
    bool SendDevicePacket(std::uint8_t SecondDevice, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t Length, std::uint32_t ExtraTimeOut, std::uint32_t Retries, bool AwaitReply,
        std::uint8_t FirstDevice, std::uint8_t Argument);
    bool SendDeviceCommand(std::uint8_t SecondDevice, std::uint8_t Message, std::uint32_t ExtraTimeOut,
        std::uint32_t Retries, bool AwaitReply, std::uint8_t FirstDevice, std::uint8_t Argument);

    // ---- poll clock, repeat timer, state setters
    void OnPollTimer(TObject* Sender);
    void OnRepeatTimer(TObject* Sender);
    void StopRepeatTimer();
    void SetRepeatTimer(bool Request);
    void SetLinkResult(std::int32_t Result, bool Force);
    void SetConnectStage(std::int32_t Stage);
    void SelectDevice(std::int32_t Controller);
    Vcl::Morvctrls::TPrecTimer* PollClock() const { return FPollClock; }
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    int PollPhase() const;

    // ---- replies
    // Prunes the awaited replies of the item in flight by the reply countdowns
    // of devices that may stay silent; true when nothing is awaited any more.
    bool PruneAwaitedReplies(const std::uint8_t* Packet, const TMorvPacketsMsg& Awaited);
    // Acts on one received protocol-1 packet whose data are plain.
    void ProcessReply(const std::uint8_t* Packet, std::uint32_t Length);

    // ---- settings
    void InitSettingsTable();
    void DefineSetting(int Address, std::int32_t Default, int Group, const QString& Format, double Offset,
        double Scale, std::int32_t UnitIndex, std::int32_t Maximum, std::int32_t Minimum, std::uint8_t Flags);
    void FixupSettingsImage();
    std::uint8_t StoredSettingByte(int Address) const;
    std::uint32_t GetSettingValue(int Address) const;
    void WriteSettingRouted(int Address, std::uint8_t Value);
    void WriteSettingByte(int Address, std::uint8_t Value);
    bool WriteObdModuleBytes(std::uint32_t Offset, std::uint32_t Count);
    bool WriteSettingsRange(std::uint32_t Offset, std::uint32_t Count);
    bool WriteSetting9(std::uint8_t Low, std::uint8_t High);
    bool WriteServiceReminder(std::uint8_t On, std::uint32_t Hours);
    void SetCylinderFlag(int Cylinder, bool On);
    bool GetCylinderFlag(int Cylinder) const;
    bool IsInjectorOn(int Injector) const;
    bool HasInjectorOutput(int Injector) const;
    int GetCylinderBank(int Cylinder) const;
    bool AnyCylinderInBank2() const;
    void SetCylinderBank(int Cylinder, int Type);
    void SetGasPressureCorrection5Bar(bool On);
    bool GetGasPressureCorrection5Bar() const;
    void SetPressureTable(bool On);
    bool GetPressureTable() const;
    int GasLevelScaleIndex(int Sensor, int Row) const;
    bool GasLevelSensorDefaults(std::uint8_t Thresholds[4], int Sensor, int Row) const;
    void SelectGasLevelSensor(int Sensor);
    int CheckGasLevelThresholds() const;

    // ---- services of the later procedures, records and pages (least behaviour)
    void ProcessLiveData(const std::uint8_t* Packet, std::uint32_t Length);
    void StartCalibration(bool SettingsTest, bool ConnectionTest, bool WithoutPressureCheck, bool AllInjectorsTogether);
    void StopCalibration();
    void ConfirmCalibrationPrompt(int Kind);
    // The next live-data reply starts the calibration averages anew.
    void RequestAveragesReset() { FAveragesResetRequested = true; }
    bool SendCalibrationMode(std::uint8_t Argument);
    bool PlayCalibrationStartSound();
    bool PlayCalibrationStepSound();
    bool RequestMultiplierBlock();
    double GetLiveValueScaled(int N) const;
    static std::uint8_t MaxByte(const std::uint8_t* Bytes, std::size_t Count);
    void SetMapMaximum(std::uint8_t Value);
    bool IsClassicSwitchType() const;
    bool IsSwitchDisplayAvailable() const;
    bool CanRunSwitchTest() const;
    bool HasChangeHistory() const;
    std::uint8_t BuildFingerprint() const;
    static std::uint8_t SumBytes(const std::uint8_t* Begin, const std::uint8_t* End, std::uint8_t Start);
    void WriteHistoryRecord(const TZapisZmiany& Record, unsigned Slot);
    // Stores the descriptor of one PID at its number, growing the table with
    // default descriptors; a null Format builds a hexadecimal mask.
    void DefineObdPid(std::uint8_t Pid, unsigned ByteCount, double Offset, double Scale, std::int32_t UnitIndex,
        const char* Format);
    TPidObd* GetObdPid(int Index);
    const TPidObd* GetObdPid(int Index) const;
    void AddHistoryRecord(int Kind);
    void BuildHistoryList();
    void LoadControllerDtcList();
    void LoadModuleDtcList();
    void ApplyInjectionTimeScales();
    void StartConnectProcedure(bool ResetCounters, bool ClearQueue);
    void EvaluateConnection();
    void SetActiveInfoBlock(bool Quiet);
    void ParseErrorLists(const std::uint8_t* Data, std::uint32_t Length);
    void ParseVehicleInfo();
    void UpdateSettingsAvailability();
    void BuildInjectorLists();
    void CountArchiveWrite();
    void UpdateMapMaximum();
    void FinishFirmwareUpload();
    void ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length);
    void FixupFreezeFrames();
    bool IsUploadRunning() const;
    bool IsDigitalPanelActive() const;
    bool IsDigitalPanelReachable() const;
    bool IsPanelTestAvailable() const;
    bool SendSwitchPanelLevel(int Level);
    bool HasDigitalPanel() const;
    bool PlaySwitchPanelSound(std::uint8_t Sound);
    bool HasSecondBank() const;
    bool HasObdMaps() const;
    // Requests of the controller's commands and pages.
    bool RequestSettings();
    bool IsSettingsReadItem(const TTxQueItem& Item) const;
    bool IsSettingsReadQueued() const;
    // A read or write of the settings block waits in the queue, or a write
    // is in flight: a settings reply arriving now is older than that.
    bool IsSettingsTrafficQueued() const;
    bool RequestErrorLists();
    bool RequestRefuelLog();
    bool RequestRpmCorrectionMaps();
    bool RequestObdMaps();
    bool ReidentifySelected();
    bool SendInjectorMask(std::uint8_t Mask);
    bool RequestFuelSwitchWhenIdle();
    void OnTransferWindowKeyUp(std::uint16_t Key);

    // ---- OBD: requests, status frame, trouble codes, ECU address, user PIDs
    void SetObdMode(std::int32_t Mode) { Obd.Mode = Mode; }
    void SetLogObdLiveValues(bool On) { FLogObdLiveValues = On; }
    bool IsObdConnected() const;
    bool RequestObdSupportInfo();
    bool RequestObdPidSelection();
    bool SendPidSelection(const std::vector<std::uint8_t>& Pids);
    bool RequestObdTroubleCodes();
    void ReadObdTroubleCodes();
    bool ClearObdTroubleCodes();
    bool RequestObdModuleSettings();
    void AddObdTroubleCodes(std::int32_t Kind, const std::uint8_t* Words, std::uint32_t Count);
    void HandleObdStatus(const std::uint8_t* Frame, std::uint32_t Length);
    void HandleObdSupportInfo(const std::uint8_t* Packet, std::uint32_t Length);
    std::int32_t GetObdEcuAddress() const;
    QString ObdEcuAddressText() const;
    void SetObdEcuAddress(std::uint32_t Address);
    void SetObdUserPid(std::uint32_t Pids);

    // ---- OBD auto-erase lists
    using TDtcWriteBack = TClosure<void()>;
    bool GetDtcList(std::int16_t*& List, std::int32_t& Size, TDtcWriteBack* WriteBack);
    void NormalizeDtcLists(std::int32_t Limit);
    static void NormalizeDtcList(std::int16_t* List, std::int32_t N, std::int32_t Limit);
    std::int32_t SpecialDtcCodeCount() const;
    bool IsSpecialDtcCode(std::int32_t Code) const;
    void WriteBackControllerDtcList();
    void WriteBackModuleDtcList();

    // ---- state read by the windows and tests
    bool Identified() const { return FIdentified; }
    bool DeviceKind(TDeviceKind Kind) const { return FDeviceKinds[Kind]; }
    std::int32_t SelectedController() const { return FSelectedController; }
    std::int32_t RememberedChoice() const { return FRememberedChoice; }
    std::int32_t LinkResult() const { return FLinkResult; }
    std::int32_t ConnectStage() const { return FConnectStage; }
    std::int32_t SessionNumber() const { return FSessionNumber; }
    std::uint8_t LiveRequestByte() const { return FLiveRequestByte; }
    void SetLiveRequestByte(std::uint8_t Value) { FLiveRequestByte = Value; }
    std::uint8_t InjectorMask() const { return FInjectorMask; }
    std::int32_t PageRefreshMode() const { return FPageRefreshMode; }
    void SetPageRefresh(std::int32_t Kind);
    std::int32_t PageRefreshCountdown() const { return FPageRefreshCountdown; }
    bool Silent() const { return FSilence; }
    void SetSilence(bool On) { FSilence = On; }
    void SetPendingHistory(bool On) { FPendingHistory = On; }
    std::uint16_t LiveStatusWord() const { return FLiveStatusWord; }
    std::int32_t ObdType() const { return Obd.Mode; }
    std::uint8_t ObdModuleBootByte() const { return FObdModuleBootByte; }
    std::int32_t RefuelLogState() const { return FRefuelLogState; }
    std::int32_t Page247Step() const { return FPage247Step; }
    std::int32_t PassThroughLimit(int Index) const { return FPassThroughLimits[Index]; }
    std::uint8_t MapReceived(int Index) const { return FMapReceived[Index]; }
    bool ArchiveApply() const { return FArchiveApply; }
    void SetArchiveApply(bool On) { FArchiveApply = On; }
    std::int32_t ArchiveBlocksConfirmed() const { return FArchiveBlocksConfirmed; }
    std::uint8_t StatusIndication() const { return FStatusIndication[1]; }

    // ---- memory images and tables, edited in place by the windows
    TIdentyfikacjaSterownika FirstBlock;
    TIdentyfikacjaSterownika SecondBlock;
    TIdentyfikacjaSterownika ActiveBlock;
    std::array<std::uint8_t, 256> VehicleBlock{};
    std::array<std::uint8_t, 1024> Limits{};
    std::array<std::uint8_t, LiveRecordSize> LiveRecord{};
    std::array<std::uint8_t, 512> HistoryArea{};
    std::array<std::uint8_t, 128> ErrorData{};
    std::array<std::uint8_t, 256> FreezeFrameArea{};
    std::array<std::uint8_t, 64> ObdModuleIdentity{};
    std::array<std::uint8_t, 256> ObdModuleSettings{};
    std::array<std::uint8_t, MapSize> Bank1Correction{};
    std::array<std::uint8_t, MapSize> Bank2Correction{};
    std::array<std::array<std::uint8_t, MapSize>, 4> ObdMaps{};
    std::array<std::uint8_t, MapSize> PetrolMap{};
    std::array<std::uint8_t, MapSize> GasMap{};
    std::vector<std::uint8_t> ScopeBuffer;
    std::vector<std::uint8_t> ObdScannerRing;
    std::array<std::uint8_t, MultiplierSize> Multiplier{};
    std::array<std::uint8_t, 256> Settings{};
    std::array<std::uint8_t, 256> CorrectionBuffer{};
    std::array<std::uint8_t, 768> CorrectionTables{};
    std::array<std::uint8_t, 512> RefuelLog{};
    // Auto-erase lists: slot 0 the mode word, then the codes; one slot more
    // than the settings hold.
    std::array<std::int16_t, 9> ControllerDtcList{};
    std::array<std::int16_t, 17> ModuleDtcList{};
    std::array<std::array<std::int32_t, 22>, 10> ArchiveLayout{};
    std::array<TSwitchPanelRecord, 2> SwitchPanelRecords{};
    std::vector<TNastawa> Nastawy;
    std::vector<TParametrBiezacy> LiveValues;
    std::vector<TPidObd> ObdPids;
    std::vector<QString> UnitTexts;
    TObslugaOBD Obd;

    // ---- live state of the last live-data reply
    std::array<std::uint8_t, 12> StatusItemCopy{};
    std::uint16_t FlagWord = 0, LastFlagWord = 0;
    bool IgnitionOn = false, FlagBit4 = false, ErrorsPresent = false, FlagBit6 = false, FlagBit9 = false,
         GasPressureError = false;
    std::int32_t FuelState = 0;
    std::int32_t EventGroup = 0, EventFlags = 0;
    std::int32_t StatusLevel = 0;
    std::int32_t StatusByte = 0;
    TZdarzeniaList CurrentEvents;
    std::uint8_t SwitchButtonState = 0, SwitchDisplayLevel = 0;
    std::int32_t SwitchLamp = 0;
    std::array<double, 5> CalibrationReadout{};
    // Change flags of the two learned-map sets (bit 0 first map, bit 1 second).
    std::array<std::uint8_t, 2> MapSetChanges{};
    TEngineDetector Engine;
    TKalibracja Calibration{ *this };
    // ---- change history
    std::array<std::uint8_t, 16> PcId{};
    std::list<TRekordZmiana> HistoryList;
    std::vector<TBladObd> ObdTroubleCodes;
    // The OBD status frame: link state (15 no status; 12 to 14 connected to
    // the vehicle), step, error flags and the two status values.
    std::uint8_t ObdLinkState = 0;
    std::uint8_t ObdLinkStep = 255;
    std::int32_t ObdErrorFlags = 0;
    std::int32_t ObdStatusByte3 = 0;
    std::int32_t ObdStatusByte4 = 0;

private:
    // One area's reply laid into the images.
    void ProcessIdentification(const std::uint8_t* Packet, std::uint32_t Length, bool Second);
    void ProcessErrorListsReply(const std::uint8_t* Data, std::uint32_t Length);
    void ProcessReadReply(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    void ProcessSettingsReply(const std::uint8_t* Data, std::uint32_t Length);
    void ProcessWriteReply(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    void ProcessLiveReply(const std::uint8_t* Packet, std::uint32_t Length);
    void ProcessNotification(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    void LayMap(std::uint8_t* Page, const std::uint8_t* Data, std::uint32_t Length, std::uint8_t Fill);
    void FixupLiveRecord();
    void ChainFirstSettingsReads();
    void AdvanceOperatingTime();
    void LogIgnored(const char* Reason, const std::uint8_t* Packet, std::uint32_t Length);
    // Link helpers.
    void DetachLink();
    void ClearTxQueue();
    TTxQueItem* FindQueuedLiveRequest();
    void ReportSessionMismatch(std::uint8_t Received);
    // OBD helpers.
    std::uint8_t ObdClass() const;
    bool QueueObdRequest(std::uint8_t Message);
    void LogObdStatus(const std::uint8_t* Frame, std::uint32_t Length);
    void HandleObdPidSelection(const std::uint8_t* Data, std::uint32_t Length);
    void LoadDtcList(std::int16_t* List, std::size_t Slots, const std::uint8_t* Stored, bool Fresh);
    void WriteBackDtcList(std::int16_t* List, std::int32_t N, std::uint8_t* Stored);

    TControllerEventHandler FOnEvent;
    TControllerLogHandler FOnLog;
    TMorvConnection* FLink = nullptr;
    Vcl::Morvctrls::TPrecTimer* FPollClock = nullptr;
    TTimer* FRepeatTimer = nullptr;
    TComponent* FTransferWindow = nullptr;

    bool FIdentified = false;
    std::array<bool, dkCount> FDeviceKinds{};
    bool FObdModulePresent = false;
    bool FPendingHistory = false;
    std::int32_t FObdSessionState = 0;
    std::int32_t FSelectedController = 1;
    std::int32_t FRememberedChoice = 1;
    bool FAveragesResetRequested = false;
    std::int32_t FBlinkCounter = -1;
    bool FArchiveApply = false;
    std::int32_t FArchiveBlocksConfirmed = 0;
    std::int32_t FLinkResult = 1;
    std::uint32_t FLastStatusCode = 255;
    std::uint8_t FStatusCode = 0xFF;
    std::uint8_t FStatusValue = 0;
    std::uint8_t FIgnition = 0;
    std::uint16_t FLiveStatusWord = 0;
    std::array<std::uint8_t, 2> FStatusIndication{};
    std::int32_t FConnectStage = 0;
    bool FReReadAfterBoot = false;
    std::int32_t FPageRefreshCountdown = 0;
    std::int32_t FPageRefreshMode = 0;
    std::int32_t FSessionNumber = 0;
    std::int32_t FObdSessionNumber = 0;
    std::uint8_t FObdModuleBootByte = 255;
    std::int32_t FObdSettingsGate = -1;
    std::array<std::int32_t, 2> FReplyCountdowns{};
    std::uint8_t FLiveRequestByte = 10;
    bool FSilence = false;
    std::array<std::uint8_t, 2> FMapReceived{};
    std::uint8_t FLevelTestCounter = 0;
    std::array<std::int32_t, 2> FPassThroughLimits{ -1, -1 };
    std::int32_t FRefuelLogState = 1;
    bool FRefuelLogBusy = false;
    bool FRefuelling = false;
    std::uint8_t FPetrolMapMaximum = 0;
    std::int32_t FPage247Step = 0;
    std::uint8_t FInjectorMask = 0;
    bool FStatusBit13Changed = false;
    std::uint32_t FRefreshFlags = 0;
    bool FLogObdLiveValues = false;
    std::uint32_t FUploadPosition = 0;
    std::uint32_t FUploadStart = 0;
    TMorvPacketsMsg FUploadReply;
};
