#pragma once
// The program's model of the gas-injection controller: the device kinds that
// answered, the identification blocks, copies of the controller's memory
// areas, the descriptor tables of settings, live values and OBD PIDs, and the
// state of connection and polling. It turns requests into packets on the
// packet link (which it never owns), acts on every reply and reports to its
// owner through one event callback and one log callback. Main thread only.
#include "controller/TBladObd.h"
#include "controller/TBladSterownika.h"
#include "controller/TControllerEvent.h"
#include "controller/TControllerImages.h"
#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareCapabilities.h"
#include "controller/TFirmwareUpload.h"
#include "controller/TFirmwareUploadHost.h"
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TLiveFrameState.h"
#include "controller/TNastawa.h"
#include "controller/TObdSide.h"
#include "controller/TObdSideHost.h"
#include "controller/TParametrBiezacy.h"
#include "controller/TPidObd.h"
#include "controller/TSwitchPanelHost.h"
#include "controller/TSwitchPanelLink.h"
#include "controller/TTextEnumListItem.h"
#include "controller/TUnconfirmedLock.h"
#include "controller/TUnwrittenWrites.h"
#include "controller/TWriteNaming.h"
#include "controller/TZdarzenia.h"
#include "controller/TZdarzenieRejestruStanuPracy.h"
#include "controller/archive/TControllerArchives.h"
#include "controller/calibration/TKalibracja.h"
#include "controller/engine/TEngineDetector.h"
#include "controller/history/TChangeHistory.h"
#include "controller/maps/TControllerMaps.h"
#include "controller/maps/TMapsHost.h"
#include "controller/switch/TSwitchKind.h"
#include "controller/vehicle/TVehicleHost.h"
#include "controller/vehicle/TVehicleRecord.h"
#include "link/CommTypes.h"
#include "link/TMorvPacketState.h"
#include "link/TMorvPacketType.h"
#include "link/TMorvPacketsMsg.h"
#include "link/TPacketTxReason.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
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

class TSterownik final : public TDeviceChannel,
                         public TControllerImages,
                         public TLiveFrameState,
                         private TFirmwareUploadHost,
                         private TSwitchPanelHost,
                         private TObdSideHost,
                         private TMapsHost,
                         private TVehicleHost,
                         private TWriteNaming {
public:
    // Device kinds that may answer the identification.
    enum TDeviceKind {
        dkWithObd,
        dkStandard,
        dkStandardWithObd,
        dkMaster,
        dkMasterWithObd,
        dkSlave,
        dkSlaveWithObd,
        dkCount
    };
    // Connection phases kept in the poll clock's Tag.
    enum TPollPhase { ppIdle = 0, ppConnecting = 1, ppEvaluating = 2, ppPolling = 3 };
    // A transmit-queue item's UserData flag besides the channel's: a write of
    // the settings-archive upload, whose reply is one of its confirmations.
    static constexpr std::int32_t udArchiveWrite = 4;

    // The main window's hook for the read/write block selection window: it
    // creates the window (binding its F1 key to OnTransferWindowKeyUp); the
    // model owns what it returns.
    static inline std::function<TComponent*(TSterownik&)> TransferWindowFactory;

    explicit TSterownik(TControllerEventHandler OnEvent);
    ~TSterownik();
    TSterownik(const TSterownik&) = delete;
    TSterownik& operator=(const TSterownik&) = delete;

    // ---- owner's settings
    TMorvConnection* Link() const override { return FLink; }
    void SetLink(TMorvConnection* Link) { FLink = Link; }
    void SetLogHandler(TControllerLogHandler Handler) { FOnLog = Handler; }
    TClosure<bool()> OnKeepRunning;

    // ---- the self-contained pieces the model owns
    TFirmwareUpload& Upload() { return FUpload; }
    const TFirmwareUpload& Upload() const { return FUpload; }
    const TSwitchKind& Switch() const { return FSwitch; }
    TSwitchPanelLink& SwitchPanel() { return FSwitchPanel; }
    const TSwitchPanelLink& SwitchPanel() const { return FSwitchPanel; }
    TVehicleRecord& Vehicle() { return FVehicle; }
    const TVehicleRecord& Vehicle() const { return FVehicle; }
    TControllerMaps& Maps() { return FMaps; }
    const TControllerMaps& Maps() const { return FMaps; }
    TObdSide& Obd() { return FObd; }
    const TObdSide& Obd() const { return FObd; }
    TControllerArchives& Archives() { return FArchives; }
    const TControllerArchives& Archives() const { return FArchives; }
    TChangeHistory& History() { return FHistory; }
    const TChangeHistory& History() const { return FHistory; }
    std::uint64_t Now() const override;

    // ---- events and log
    void NotifyOwner(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t Argument2) override;
    void LogText(const QString& Text, std::uint32_t Colour) override;
    void Log(const char* Text, std::uint32_t Colour);
    bool HasLogHandler() const override { return static_cast<bool>(FOnLog); }

    // ---- link access
    bool IsLinkValid() const override;
    void CloseLink();
    // Nothing queued and nothing in flight.
    bool IsTxQueueEmpty() const;

    // ---- transmitter
    void EstablishSession();
    bool SendCommand(std::uint8_t Context, std::uint8_t Message, std::uint8_t Argument, std::uint32_t TimeOut,
        std::uint32_t Retries) override;
    bool SendShortCommand(std::uint8_t Command, std::uint8_t Argument, std::uint32_t TimeOut,
        std::uint32_t Retries) override;
    bool QueueRequest(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length,
        std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData) override;
    bool QueueRequestArray(std::uint8_t Context, std::uint8_t Message, const QByteArray& Data, std::uint32_t TimeOut,
        std::uint32_t Retries, std::int32_t UserData);
    bool SendRequest(std::uint8_t Area, std::uint8_t Page) override;
    bool IsForSecondController(std::uint8_t Context, std::uint8_t Message) const override;
    bool WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data, std::uint32_t TotalSize,
        std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset) override;
    bool WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize, std::uint32_t BlockSize,
        std::uint32_t Length, std::uint32_t Offset) override;
    bool PollLiveData();
    bool SendIdentify(bool Second, bool WithReturn, std::uint32_t TimeOut, std::uint32_t Retries);
    bool SendPasswordLock(bool ThroughSettings, const std::uint8_t Code[3], const TWriteName& Name);
    bool SendFuelSwitch();
    bool SendForcedSwitch(bool Gas);
    bool SendSound(std::uint8_t Sound);
    // Protocol-2 packets to bus devices behind the controller.
    bool QueueDevicePacket(TTxQueItem*& Item, std::uint8_t*& Header, std::uint32_t PacketLength,
        std::uint8_t SecondDevice, std::uint8_t Message, std::uint8_t FirstDevice, std::uint8_t Argument) override;
    bool FinishDevicePacket(TTxQueItem& Item, std::uint8_t* Header, std::uint32_t ExtraTimeOut, bool LeadIn,
        bool AwaitReply) override;
    bool SendDevicePacket(std::uint8_t SecondDevice, std::uint8_t Message, const std::uint8_t* Data,
        std::uint32_t Length, std::uint32_t ExtraTimeOut, std::uint32_t Retries, bool AwaitReply,
        std::uint8_t FirstDevice, std::uint8_t Argument) override;
    bool SendDeviceCommand(std::uint8_t SecondDevice, std::uint8_t Message, std::uint32_t ExtraTimeOut,
        std::uint32_t Retries, bool AwaitReply, std::uint8_t FirstDevice, std::uint8_t Argument) override;

    // ---- poll clock, repeat timer, state setters
    void OnPollTimer(TObject* Sender);
    void OnRepeatTimer(TObject* Sender);
    void OnConnectDeadline(TObject* Sender);
    void StopRepeatTimer();
    void SetRepeatTimer(bool Request);
    void SetLinkResult(std::int32_t Result, bool Force);
    void SetConnectStage(std::int32_t Stage);
    void SelectDevice(std::int32_t Controller);
    Vcl::Morvctrls::TPrecTimer* PollClock() const { return FPollClock; }
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    // How long a stage of the connect procedure may wait with nothing on
    // its way before the procedure starts again.
    static constexpr unsigned ConnectStageDeadline = 5000;
    int PollPhase() const;

    // ---- replies
    // Prunes the awaited replies of the item in flight by the reply countdowns
    // of devices that may stay silent; true when nothing is awaited any more.
    bool PruneAwaitedReplies(const std::uint8_t* Packet, const TMorvPacketsMsg& Awaited);
    // Acts on one received protocol-1 packet whose data are plain.
    void ProcessReply(const std::uint8_t* Packet, std::uint32_t Length);

    // ---- settings
    void InitSettingsTable();
    void DefineSetting(int Address, std::int32_t Default, int Group, const QString& Format, double Offset, double Scale,
        std::int32_t UnitIndex, std::int32_t Maximum, std::int32_t Minimum, std::uint8_t Flags);
    void FixupSettingsImage();
    std::uint8_t StoredSettingByte(int Address) const;
    // The byte that holds a setting: the OBD module's block for its
    // addresses in OBD mode 2, else the settings image; null outside it.
    std::uint8_t* SettingPtr(int Address);
    const std::uint8_t* SettingPtr(int Address) const;
    std::uint32_t GetSettingValue(int Address) const;
    // The user's change of one setting, written where the OBD way keeps it.
    // Every write through which a window changes what the device stores
    // takes the name the user knows the change by; the image takes the
    // change even when the write cannot be sent now.
    void WriteSettingRouted(int Address, std::uint8_t Value, const TWriteName& Name);
    // One setting's byte written under Name where the OBD way keeps it: the
    // OBD module's block for its addresses in OBD mode 2.
    void WriteSettingByte(int Address, std::uint8_t Value, const TWriteName& Name) override;
    bool WriteSettingsRange(std::uint32_t Offset, std::uint32_t Count, const TWriteName& Name);
    bool WriteSetting9(std::uint8_t Low, std::uint8_t High, const TWriteName& Name);
    // What the writes dropped or lost unconfirmed since the last call wrote
    // (event ceSettingsNotWritten).
    std::vector<TUnwrittenWrite> TakeUnwrittenWrites() { return FUnwrittenWrites.TakeLost(); }
    // The user's writes refused since the last call, as no device could take
    // them (event ceSettingsNotWritten).
    std::vector<TUnwrittenWrite> TakeRefusedWrites() { return FUnwrittenWrites.TakeRefused(); }
    // A write to Target can go now: the device that keeps it answered and
    // no connect is under way.
    bool CanSendWrite(TWriteNaming::TTarget Target) const;
    // A port is open or the program searches one: a controller is awaited,
    // and an edit that cannot be sent is told as not sent.
    bool WaitsForController() const;
    // Changes the control algorithm by the controller's command, which
    // stores setting 63.
    bool SendAlgorithm(std::uint8_t Algorithm, const TWriteName& Name);
    bool WriteServiceReminder(std::uint8_t On, std::uint32_t Hours, const TWriteName& Name);
    void SetCylinderFlag(int Cylinder, bool On, const TWriteName& Name);
    bool GetCylinderFlag(int Cylinder) const;
    bool IsInjectorOn(int Injector) const;
    bool HasInjectorOutput(int Injector) const;
    int GetCylinderBank(int Cylinder) const;
    bool AnyCylinderInBank2() const override;
    void SetCylinderBank(int Cylinder, int Type, const TWriteName& Name);
    void SetGasPressureCorrection5Bar(bool On, const TWriteName& Name);
    bool GetGasPressureCorrection5Bar() const;
    void SetPressureTable(bool On, const TWriteName& Name);
    bool GetPressureTable() const;
    int GasLevelScaleIndex(int Sensor, int Row) const;
    bool GasLevelSensorDefaults(std::uint8_t Thresholds[4], int Sensor, int Row) const;
    // The sensor's scale for the live value; a sensor chosen (not -1) is
    // stored with its default thresholds under Name.
    void SelectGasLevelSensor(int Sensor, const TWriteName& Name);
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
    double GetLiveValueScaled(int N) const;
    // Start plus every byte of [Begin, End), modulo 256.
    static std::uint8_t SumBytes(const std::uint8_t* Begin, const std::uint8_t* End, std::uint8_t Start);
    void ApplyInjectionTimeScales();
    void StartConnectProcedure(bool ResetCounters, bool ClearQueue);
    void EvaluateConnection();
    void SetActiveInfoBlock(bool Quiet);
    void ParseErrorLists(const std::uint8_t* Data, std::uint32_t Length);
    void UpdateSettingsAvailability();
    void BuildInjectorLists();
    void ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length);
    // Requests of the controller's commands and pages.
    bool RequestSettings();
    bool IsSettingsReadItem(const TTxQueItem& Item) const;
    bool IsSettingsReadQueued() const;
    // A read of the settings block in the queue, not yet sent.
    bool IsSettingsReadWaiting() const;
    // A read or write of the settings block waits in the queue, or a write
    // is in flight: a settings reply arriving now is older than that.
    bool IsSettingsTrafficQueued() const;
    // A write of the memory area waits in the queue or is in flight.
    bool IsAreaWriteQueued(std::uint8_t Area) const;
    bool RequestErrorLists();
    bool RequestRefuelLog();
    bool ReidentifySelected();
    bool SendInjectorMask(std::uint8_t Mask);
    bool RequestFuelSwitchWhenIdle();
    void OnTransferWindowKeyUp(std::uint16_t Key);

    // ---- OBD: the controller's part of the access
    // The status frame of either access; a frame marks the module's firmware running.
    void HandleObdStatusFrame(const std::uint8_t* Frame, std::uint32_t Length);
    static QString DriverVersionText(std::uint32_t Version);
    static QString RecommendedDriverVersionText();

    // ---- operating time, service interval, owner hooks
    std::int32_t OperatingSeconds() const;
    std::int32_t ServiceIntervalSeconds() const;
    std::int32_t SecondsToService() const;
    bool IsServiceDue() const;
    bool IsServiceReminderOn() const;

    // ---- injector types offered for setting 9 by the firmware's catalogue
    std::vector<TTextEnumListItem> InjectorTypes;
    // The group of a setting-9 value, which its high byte carries: a value
    // whose high byte is 255 names only a code, and the first list entry of
    // that code gives the group (its position under the code; 255 when no
    // entry has the code). Code receives the low byte.
    int ResolveInjectorTypeCode(std::uint32_t Value, std::uint8_t* Code = nullptr) const;
    // The row of InjectorTypes that a value of setting 9 names: the entry of
    // its code and group, or the code's first entry for group 255; -1 when
    // the list has none.
    int InjectorTypeRow(std::uint32_t Value) const;

    // ---- small services: units, device kinds, bank copies, silence
    static double CelsiusToFahrenheit(double X);
    static double FahrenheitToCelsius(double X);
    static double BarToPsi(double X);
    static double PsiToBar(double X);
    static double NoConversion(double X);
    static std::int32_t UnitForUnitSystem(std::int32_t Unit, std::int32_t System);
    void ApplyUnitSystem();
    void ClearDeviceKinds();
    bool RequestSilence();
    bool RequestTalk();
    std::int32_t UnitSystem = 0;
    std::vector<TZdarzenieRejestruStanuPracy> OperatingLog;

    // ---- the switch panel's status shown on its display
    std::uint16_t SwitchPanelStatusWord() const override;
    // Milliseconds of the system's tick; tests replace it.
    std::function<std::uint64_t()> TickCount;

    // ---- connecting, link events and the traffic log
    void Connect();
    void StartAfterPortOpen(TMorvConnection* Link, const QString& PortName, std::uint32_t Result);
    void Disconnect();
    bool ArchiveMode() const { return FArchiveMode; }
    void SetArchiveMode(bool On) { FArchiveMode = On; }
    std::uint32_t DriverVersion() const { return FDriverVersion; }
    void HandleOpening(TObject* Sender, const QString& PortName, std::uint32_t Result);
    void HandleClosed(TObject* Sender, const QString& PortName, std::uint32_t Result, TCommCloseReason Reason);
    void HandleCommError(TObject* Sender, TCommErrorMask Errors);
    void HandleTransmit(TObject* Sender, TTxQueItem& QueItem, TPacketTxReason Reason);
    void HandleRxSpeed(TObject* Sender, std::uint32_t Speed, std::uint64_t SysTime);
    void HandlePacketLoss(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize,
        std::uint32_t Transferred, TCommErrorMask Errors, std::uint32_t Result);
    void HandleReplyLoss(TObject* Sender, TTxQueItem& QueItem, TPacketTxReason Reason);
    void HandleModemLost(TObject* Sender, std::uint32_t Result);
    void HandlePacketReceived(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t BufferSize,
        std::uint32_t PacketLength, TMorvPacketType PacketType, TCommErrorMask CommErrors,
        const TMorvPacketState& Result, const TMorvReplySlots& ExpectedReply, bool& CanTransmit);
    // True when a received or echoed packet goes into the traffic log.
    bool IsTrafficLogged(TMorvPacketType Type, const std::uint8_t* Packet) const;
    void SetLogLiveValues(bool On);
    void SetLogRxSpeed(bool On);
    void SetLogOnWireEcho(bool On) { FLogEcho = On; }
    void SetLogOperatingState(bool On) { FLogOperatingState = On; }
    void SetLogSwitchPanel(bool On) { FLogSwitchPanel = On; }
    // Bytes with Count bytes inserted before Position (past the end: appended);
    // EOutOfMemory when the length overflows.
    static QByteArray InsertBytes(const QByteArray& Bytes, qsizetype Position, const std::uint8_t* Inserted,
        qsizetype Count);

    // ---- identity texts and error lists
    static QString ModelName(const TIdentyfikacjaSterownika& Info);
    const QString& IdentityText() const { return FIdentityText; }
    const QString& VersionText() const { return FVersionText; }
    std::uint8_t BootLoaderOptionByte() const { return FBootOptionByte; }
    void AddError(std::int32_t Code, std::uint32_t Value, bool Active);
    // Errors active now, and errors the controller counted 4 times or more.
    std::vector<TBladSterownika> ControllerErrors;
    std::vector<TBladSterownika> CountedControllerErrors;

    // ---- live-value visibility and accessors
    void UpdateLiveValueVisibility();
    QString UnitText(int N) const;
    void ApplyLanguageTexts();
    const TParametrBiezacy* GetLiveValue(int N) const;
    int CountVisibleLiveValues() const;
    const TSwitchPanelRecord& GetSwitchPanelRecord() const;
    int GetIgnitionState() const;

    // ---- what the firmware can do, and the switch and switch panel
    const TFirmwareCapabilities& Capabilities() const { return FCaps; }
    // Option filters of the editors of settings 15 and 20: Value holds the
    // option index and becomes -1 for an option that is hidden.
    void FilterSetting15Option(int Index, int& Value) const;
    void FilterSetting20Option(int Index, int& Value) const;

    // ---- named commands, reads, writes and the OBD module's session
    bool InjectorTest(int Injector, bool On);
    bool SendFactorySettings(const TWriteName& Name);
    bool SendBootOn() override;
    bool SendEraseErrors();
    bool SendBootOff() override;
    bool PlayTestSound(std::uint8_t Sound);
    bool SendEraseChangeHistory();
    bool StartTightnessTest();
    bool ForcePetrol();
    bool ForceGas();
    bool StartSwitchPanelTest();
    // A panel test's level sequence runs on the repeat timer.
    bool SwitchPanelTestRunning() const { return FLevelTestCounter != 0; }
    bool RequestHistoryArea();
    bool RequestArea9Page(std::uint8_t Page);
    void SetGaugeDataRequest(bool On);
    void SetCalibrationDataRequest(bool On);
    void ResetLiveDataRequest();
    // The protocol-2 packet of a queued item (after its lead-in) and its length; 0 without one.
    std::uint32_t GetItemDevicePacket(const TTxQueItem& Item, const std::uint8_t*& Packet) const;
    bool IsDevicePacketItem(const TTxQueItem& Item, std::uint8_t Device, std::uint8_t Message) const;
    bool IsCommandQueued(std::uint8_t Device, std::uint8_t Message) const override;
    bool IsWriteWaiting(std::uint8_t Context, std::uint8_t Message, std::uint32_t Offset) const override;
    void AwaitDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset,
        std::uint32_t Count) override;
    void SettleDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset) override;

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
    std::uint16_t LiveStatusWord() const { return FLiveStatusWord; }
    // Bit 13 of the status word changed with the last live-data reply.
    bool StatusBit13Changed() const { return FStatusBit13Changed; }
    // What the main window is to refresh: 1 after a new active controller
    // (before event 58), bit 1 added by every accepted live-data reply.
    std::uint32_t RefreshFlags() const { return FRefreshFlags; }
    std::int32_t RefuelLogState() const { return FRefuelLogState; }
    void SetRefuelLogState(std::int32_t State) { FRefuelLogState = State; }
    std::int32_t Page247Step() const { return FPage247Step; }
    std::int32_t PassThroughLimit(int Index) const override { return FPassThroughLimits[Index]; }
    std::uint8_t MapReceived(int Index) const { return FMapReceived[Index]; }
    // A map set counts as read (bit 0 first map, bit 1 second) when a file brought it.
    void AddMapReceived(int Index, std::uint8_t Bits) { FMapReceived[Index] |= Bits; }
    std::uint8_t StatusIndication() const { return FStatusIndication[1]; }

    TEngineDetector Engine;
    TKalibracja Calibration{ *this };

private:
    // One area's reply laid into the images.
    void ProcessIdentification(const std::uint8_t* Packet, std::uint32_t Length, bool Second);
    void ProcessErrorListsReply(const std::uint8_t* Data, std::uint32_t Length);
    void ProcessReadReply(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    void ProcessSettingsReply(const std::uint8_t* Data, std::uint32_t Length);
    void ProcessWriteReply(std::uint16_t Identity, const std::uint8_t* Data, std::uint32_t Length);
    void ProcessLiveReply(const std::uint8_t* Packet, std::uint32_t Length);
    void ProcessNotification(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    void LayMap(std::uint8_t* Page, const std::uint8_t* Data, std::uint32_t Length, std::uint8_t Fill);
    void FixupLiveRecord();
    // A new connection never compares its live data with the old one's.
    void ResetLiveWorkingValues();
    void ChainFirstSettingsReads();
    void AdvanceOperatingTime();
    // The connect stage's deadline counts from now, or is off.
    void ArmConnectDeadline(bool Armed);
    void LogIgnored(const char* Reason, const std::uint8_t* Packet, std::uint32_t Length);
    // Queues the write of Count bytes of the settings image from Offset on.
    bool WriteSettingsBytes(std::uint32_t Offset, std::uint32_t Count);
    // Link helpers.
    void DetachLink();
    void ClearTxQueue();
    // Puts everything queued on the line at once, awaiting no reply, and
    // empties the queue: what must reach the controller before the link
    // closes.
    void WriteQueueOut();
    // The writes still unconfirmed will never be: tells the owner.
    void LoseUnwrittenWrites();
    // Books a queued write of the user's or the model's, to be told if it is
    // never answered.
    void AwaitWrite(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key, std::uint8_t Area,
        std::uint32_t Offset, std::uint32_t Length, bool Merged);
    // The name the write being made books under: the user's, an archive
    // upload's, or the model's own when no call named it.
    TWriteName CurrentWriteName() const;
    // A command that changes what the controller stores still waits in the
    // queue; its answer books it as confirmed.
    bool IsCommandWaiting(std::uint8_t Command) const;
    void ConfirmCommand(std::uint8_t Command);
    // Books a write answer (Context 2) as confirmed.
    void ConfirmWrite(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length);
    // Drops the queued requests that await a protocol-1 reply of Device.
    void DropQueuedProtocol1Requests(std::uint8_t Device) override;
    // The map cell a separate OBD module learned, from its status frame.
    void LearnObdMapCell(const std::uint8_t* Frame);
    TTxQueItem* FindQueuedLiveRequest();
    void ReportSessionMismatch(std::uint8_t Received);

    // Connecting and the traffic log.
    void LogDeviceKinds();
    void ReadDriverVersion(class TFTDSerialPort& Port);
    bool Command(std::uint8_t Message, std::uint8_t Argument);
    static constexpr std::uint8_t LogLiveValuesBit = 1, LogRxSpeedBit = 2;
    std::uint8_t FLogFlags = 0;
    bool FLogEcho = true;
    bool FLogOperatingState = false;
    bool FLogSwitchPanel = false;
    bool FArchiveMode = false;
    std::uint32_t FDriverVersion = 0;
    QString FIdentityText;
    QString FVersionText;
    std::uint8_t FBootOptionByte = 255;
    TUnconfirmedLock FUnconfirmedLock;
    TUnwrittenWrites FUnwrittenWrites;
    // The names of the writes being made, the innermost last.
    std::vector<TWriteName> FWriteNames;

    TControllerEventHandler FOnEvent;
    TControllerLogHandler FOnLog;
    TMorvConnection* FLink = nullptr;
    Vcl::Morvctrls::TPrecTimer* FPollClock = nullptr;
    TTimer* FRepeatTimer = nullptr;
    TTimer* FConnectDeadline = nullptr;
    TComponent* FTransferWindow = nullptr;

    bool FIdentified = false;
    std::array<bool, dkCount> FDeviceKinds{};
    std::int32_t FSelectedController = 1;
    std::int32_t FRememberedChoice = 1;
    bool FAveragesResetRequested = false;
    std::int32_t FBlinkCounter = -1;
    std::int32_t FLinkResult = 1;
    std::uint8_t FStatusCode = 0xFF;
    std::uint8_t FStatusValue = 0;
    std::uint8_t FIgnition = 0;
    std::uint16_t FLiveStatusWord = 0;
    bool FStatusBit13Changed = false;
    std::uint32_t FRefreshFlags = 0;
    std::array<std::uint8_t, 2> FStatusIndication{};
    std::int32_t FConnectStage = 0;
    bool FReReadAfterBoot = false;
    std::int32_t FPageRefreshCountdown = 0;
    std::int32_t FPageRefreshMode = 0;
    std::int32_t FSessionNumber = 0;
    std::array<std::int32_t, 2> FReplyCountdowns{};
    std::uint8_t FLiveRequestByte = 10;
    bool FSilence = false;
    std::array<std::uint8_t, 2> FMapReceived{};
    std::uint8_t FLevelTestCounter = 0;
    std::array<std::int32_t, 2> FPassThroughLimits{ -1, -1 };
    std::int32_t FRefuelLogState = 1;
    bool FRefuelLogBusy = false;
    bool FRefuelling = false;
    std::int32_t FPage247Step = 0;
    std::uint8_t FInjectorMask = 0;
    // What the firmware upload reads and sets of the controller.
    void RememberController(std::int32_t Controller) override;
    std::uint32_t ObdModuleImageIdentifier() const override;
    bool SendObdModuleBootOff() override;
    const std::uint8_t* PanelInfo() const override;
    // What the switch-panel link reads and sets of the controller.
    bool IsCalibrating() const override;
    std::uint8_t PanelDisplayLevel() const override;
    void SetPassThroughLimit(int Index, std::int32_t Limit) override;
    // What the OBD side reads and sets of the controller.
    std::uint8_t* ObdSettingsBlock(std::int32_t Mode) override;
    const std::uint8_t* ObdSettingsBlock(std::int32_t Mode) const override;
    bool WriteObdSettings(std::int32_t Mode, std::uint32_t Offset, std::uint32_t Count,
        const TWriteName& Name) override;
    bool IsObdSettingsBlockFresh(std::int32_t Mode) const override;
    bool IsObdSettingsWriteWaiting(std::int32_t Mode, std::uint32_t Offset) const override;
    bool ControllerFirmwareFrom(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month,
        std::uint8_t Day) const override;
    bool ControllerHasObd() const override;
    std::int32_t ControllerObdLevel() const override;
    // A protocol-2 packet's meaning to the controller itself: a panel that
    // greets an unconnected program starts the connection, and its button
    // may switch the fuel.
    void ActOnBusPacket(const std::uint8_t* Packet, std::uint32_t Length);
    TFirmwareUpload FUpload{ *this, *this };
    TSwitchPanelLink FSwitchPanel{ *this, *this, FSwitch, FUpload };
    TSwitchKind FSwitch{ *this, *this, FCaps, FSwitchPanel, FIdentified };
    TObdSide FObd{ *this, *this, FUpload };
    TFirmwareCapabilities FCaps{ ActiveBlock, Settings, FObd };
    TControllerArchives FArchives{ *this };
    // The one gate of every write the windows and the pieces make.
    bool BeginWrite(const TWriteName& Name, TTarget Target) override;
    void EndWrite() override;
    TWriteNaming& WriteNaming() override { return *this; }
    // What the maps read of the controller.
    bool IsIdentified() const override { return FIdentified; }
    TControllerMaps FMaps{ *this, *this, *this, FCaps, FArchives };
    // A controller running its firmware is connected: the vehicle block may be written.
    bool IsFirmwareConnected() const override;
    TVehicleRecord FVehicle{ *this, *this };
    // Writes one record of the history area's image to the controller.
    void WriteHistoryBytes(unsigned At);
    TChangeHistory FHistory{ HistoryArea, FCaps, [this](unsigned At) { WriteHistoryBytes(At); } };
};
