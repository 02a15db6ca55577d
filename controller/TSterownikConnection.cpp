// Opening the link, starting a connection, judging the devices that
// answered, and ending a connection.
#include "controller/TSterownik.h"

#include "foundation/TPrecTimer.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/TCommPort.h"
#include "link/TFTDSerialPort.h"
#include "link/TMorvConnection.h"
#include "platform/d2xx/FtdiApi.h"

#include <algorithm>

namespace {

constexpr std::uint32_t OperationAborted = 995;
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Black = 0;

QString TrueFalse(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void TSterownik::Connect()
{
    FArchiveMode = false;
    FMapReceived = { 0, 0 };
    FStatusIndication = { 0, 0 };
    Log("\nSterownik -> Połącz\n", 0x808080);
    if (FLink)
        FLink->Open();
}

void TSterownik::StartAfterPortOpen(TMorvConnection* Link, const QString&, std::uint32_t Result)
{
    SetLinkResult(Result != 0 ? 1 : 6, false);
    if (Result == 0) {
        if (auto* ftdi = dynamic_cast<TFTDSerialPort*>(Link ? Link->GetCommPort() : nullptr))
            ReadDriverVersion(*ftdi);
        Log("\nPróba ustanowienia połączenia - czekaj ...\n", Black);
        StartConnectProcedure(true, true);
        return;
    }
    if (Result == OperationAborted)
        return;
    if (HasLogHandler())
        LogText(
            QStringLiteral("Nie można otworzyć portu, Error: %1 (%2)").arg(Result).arg(TCommPort::ErrorToStr(Result)),
            Red);
    TCommPort* port = Link ? Link->GetCommPort() : nullptr;
    if (port && !port->SynchronousOpen() && !port->OpenedPortName().isEmpty())
        Link->ReOpen();
}

void TSterownik::ReadDriverVersion(TFTDSerialPort& Port)
{
    const std::shared_ptr<FtdiApi> api = FtdiApi::Instance();
    D2xx::DWORD version = 0;
    if (D2xx::FT_HANDLE handle = Port.GetCommHandle();
        api && handle && api->GetDriverVersion(handle, &version) == D2xx::FT_OK)
        FDriverVersion = version;
}

void TSterownik::Disconnect()
{
    Log("Sterownik rozłącz", Black);
    // A calibration leaves the controller with settings and injectors of its
    // own: their restore goes on the line before the link closes.
    ClearTxQueue();
    StopCalibration();
    WriteQueueOut();
    FPollClock->SetEnabled(false);
    FPollClock->SetTag(ppIdle);
    FObd.LinkState = 0;
    FObd.LinkStep = 255;
    ClearDeviceKinds();
    CloseLink();
    UpdateSettingsAvailability();
}

void TSterownik::StartConnectProcedure(bool ResetCounters, bool ClearQueue)
{
    NotifyOwner(ceImagesToBeReplaced, 0, 0);
    const bool valid = IsLinkValid();
    FSwitchPanel.Answered = 0;
    // The queue is emptied before a running calibration stops, so that its
    // restore goes out ahead of the new session.
    if (valid && ClearQueue) {
        // A firmware block on its way goes with the queue and is never
        // acknowledged: the upload ends here instead of waiting for ever.
        // One still at its start goes on with this restart's identification.
        if (FUpload.AwaitedReply().Type == MorvPacketHeader1_t_::ProtocolIndex && !FUpload.Image().isEmpty()
            && FUpload.Position() > FUpload.StartOffset())
            FUpload.Finish();
        ClearTxQueue();
        FArchives.BreakOffArchiveUpload();
    }
    StopCalibration();
    FPollClock->SetEnabled(false);
    FPollClock->SetTag(ppIdle);
    FSwitchPanel.GoOffline();
    SetLinkResult(valid ? 6 : 1, false);
    std::fill_n(ActiveBlock.Data() + TIdentyfikacjaSterownika::Identity, TIdentyfikacjaSterownika::IdentityLength, 0);
    ActiveBlock[TIdentyfikacjaSterownika::Kind] = 0;
    ResetLiveWorkingValues();
    if (!valid)
        return;

    FPollClock->SetTag(ppConnecting);
    Log("\n\tProcedura połączenia\n", 0x008000);
    FPage247Step = 0;
    // The history of whatever answered before is no image of this controller's.
    HistoryArea.fill(0);
    FHistory.ForgetArea();
    FPassThroughLimits = { -1, -1 };
    FSwitchPanel.Records[1].Words[0] = 0xFFFF; // the panel's current block: not known yet
    FObd.Module().Reset();
    FObd.LinkState = 0;
    FObd.LinkStep = 255;
    for (TPidObd& pid : FObd.Pids)
        pid.Fixed = pid.Listed = pid.Supported = false;
    FObd.Reset();
    if (ResetCounters) {
        FReplyCountdowns = { 0, 0 };
        FSelectedController = 1;
    }
    FPageRefreshCountdown = 0;
    FConnectStage = 0;
    ClearDeviceKinds();
    UpdateLiveValueVisibility();
    EstablishSession();
    FObd.Module().NewSession();
    SendIdentify(true, false, DefaultTimeOut, 0);
    // One lost answer is no proof that no controller is there: the first
    // controller is asked with the usual tries before the evaluation judges
    // the line by who answered. A second controller is rare, and its silence
    // costs the connection nothing.
    SendIdentify(false, true, DefaultTimeOut, DefaultRetries);
}

void TSterownik::ResetLiveWorkingValues()
{
    FlagWord = LastFlagWord = 0;
    EventGroup = EventFlags = 0;
    StatusLevel = 0;
    FStatusBit13Changed = false;
    Engine.Reset();
    // The silence was asked of the old connection: the new one is polled.
    FSilence = false;
}

void TSterownik::EvaluateConnection()
{
    if (FConnectStage != 0)
        return;
    FPollClock->SetEnabled(false);
    FPollClock->SetTag(ppEvaluating);

    const bool slave = FDeviceKinds[dkSlave];
    const bool other = FDeviceKinds[dkStandard] || FDeviceKinds[dkMaster];
    const std::int32_t selected = !slave ? 1 : !other ? 2 : FRememberedChoice;
    FSelectedController = FRememberedChoice = selected;
    FDeviceKinds[dkWithObd] = selected == 2 ? FDeviceKinds[dkSlaveWithObd]
                                            : FDeviceKinds[dkMasterWithObd] || FDeviceKinds[dkStandardWithObd];

    if (FIdentified)
        SetActiveInfoBlock(false);
    FObd.UpdateMode();
    LogDeviceKinds();
    // What a read of the last connection came to, answered or failed, says
    // nothing of the device that answered now.
    if (FIdentified || FObd.Module().Present)
        FObd.ForgetTroubleCodes();

    if (FIdentified) {
        SetConnectStage(1);
        NotifyOwner(FDeviceKinds[dkMaster] || slave ? ceMasterOrSlave : ceSingleController, 0, 0);
        if (ActiveBlock.IsBootLoader()) {
            NotifyOwner(ceIdentified, 0, 0);
            UpdateSettingsAvailability();
            SetConnectStage(10);
            SetLinkResult(4, true);
            return;
        }
        InitSettingsTable();
        // The table is defined in bar and °C: show it in the chosen units again.
        ApplyUnitSystem();
        ApplyInjectionTimeScales();
        FInjectorMask = ActiveBlock[TIdentyfikacjaSterownika::InjectorMask];
        UpdateSettingsAvailability();
        NotifyOwner(ceIdentified, 0, 0);
        SendRequest(6, 0);
    } else if (FObd.Module().Present) {
        UpdateSettingsAvailability();
        SetConnectStage(10);
        NotifyOwner(ceObdModuleOnly, 0, 0);
    } else {
        StartConnectProcedure(false, true);
    }
}

void TSterownik::LogDeviceKinds()
{
    if (!HasLogHandler())
        return;
    Log("\n--== Ocena wyników ==--\n", Blue);
    const struct {
        const char* Label;
        bool Value;
    } lines[] = {
        { "Sterownik\t\t\t-> ", FIdentified },
        { "Sterownik z OBD\t\t\t-> ", FDeviceKinds[dkWithObd] },
        { "Sterownik Standard\t\t-> ", FDeviceKinds[dkStandard] },
        { "Sterownik Standard z OBD\t-> ", FDeviceKinds[dkStandardWithObd] },
        { "Sterownik Master\t\t-> ", FDeviceKinds[dkMaster] },
        { "Sterownik Master z OBD\t\t-> ", FDeviceKinds[dkMasterWithObd] },
        { "Sterownik Slave\t\t\t-> ", FDeviceKinds[dkSlave] },
        { "Sterownik Slave z OBD\t\t-> ", FDeviceKinds[dkSlaveWithObd] },
    };
    for (const auto& line : lines)
        LogText(QString::fromUtf8(line.Label) + TrueFalse(line.Value), Black);
    LogText(QStringLiteral("Moduł OBD\t\t\t-> ") + TrueFalse(FObd.Module().Present) + QLatin1Char('\n'), Black);
    if (FIdentified && ActiveBlock.IsBootLoader())
        Log("Sterownik jest w BOOTLOADERZE", 0xFF00FF);
}

bool TSterownik::IsFirmwareConnected() const
{
    // Stage 10 is reached by a boot loader or a lone OBD module too; the
    // switch panel's information raises a finished connection to 11.
    return FConnectStage >= 10 && FIdentified && !ActiveBlock.IsBootLoader();
}
