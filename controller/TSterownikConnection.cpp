// Starting a connection and judging the devices that answered.
#include "controller/TSterownik.h"

#include "foundation/TPrecTimer.h"

#include <algorithm>

void TSterownik::StartConnectProcedure(bool ResetCounters, bool ClearQueue)
{
    const bool valid = IsLinkValid();
    StopCalibration();
    FPollClock->SetEnabled(false);
    FPollClock->SetTag(ppIdle);
    SetLinkResult(valid ? 6 : 1, false);
    std::fill_n(ActiveBlock.Data() + TIdentyfikacjaSterownika::Identity, TIdentyfikacjaSterownika::IdentityLength,
        0);
    ActiveBlock[TIdentyfikacjaSterownika::Kind] = 0;
    if (!valid)
        return;

    FPollClock->SetTag(ppConnecting);
    Log("\n\tProcedura połączenia\n", 0x008000);
    FPage247Step = 0;
    FPassThroughLimits = { -1, -1 };
    Obd.Reset();
    if (ResetCounters) {
        FReplyCountdowns = { 0, 0 };
        FSelectedController = 1;
    }
    if (ClearQueue)
        ClearTxQueue();
    FPageRefreshCountdown = 0;
    FConnectStage = 0;
    FIdentified = false;
    FDeviceKinds.fill(false);
    FObdModulePresent = false;
    EstablishSession();
    SendIdentify(true, false, DefaultTimeOut, 0);
    SendIdentify(false, true, DefaultTimeOut, 0);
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
    FDeviceKinds[dkWithObd]
        = selected == 2 ? FDeviceKinds[dkSlaveWithObd] : FDeviceKinds[dkMasterWithObd] || FDeviceKinds[dkStandardWithObd];

    if (FIdentified) {
        SetActiveInfoBlock(false);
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
        ApplyInjectionTimeScales();
        FInjectorMask = ActiveBlock[TIdentyfikacjaSterownika::InjectorMask];
        UpdateSettingsAvailability();
        NotifyOwner(ceIdentified, 0, 0);
        SendRequest(6, 0);
    } else if (FObdModulePresent) {
        UpdateSettingsAvailability();
        SetConnectStage(10);
        NotifyOwner(ceObdModuleOnly, 0, 0);
    } else {
        StartConnectProcedure(false, true);
    }
}
