// The 100-ms poll clock (connection phase in its Tag, live-data polling,
// page refresh, operating time), the 2-s repeat timer, the connect
// procedure's deadline and the small state setters of the connection.
#include "controller/TSterownik.h"

#include "foundation/TPrecTimer.h"
#include "link/TMorvConnection.h"
#include "platform/vcl/TTimer.h"

#include <QDeadlineTimer>

std::uint64_t TSterownik::Now() const
{
    return TickCount ? TickCount() : static_cast<std::uint64_t>(QDeadlineTimer::current().deadline());
}

int TSterownik::PollPhase() const
{
    return static_cast<int>(FPollClock->Tag());
}

void TSterownik::OnPollTimer(TObject*)
{
    if (PollPhase() != ppPolling || !FIdentified)
        return;
    const bool runOut = --FPageRefreshCountdown <= 0;
    switch (FPageRefreshMode) {
    case 1:
        if (runOut)
            RequestErrorLists();
        break;
    case 2:
        if (runOut)
            ReidentifySelected();
        else if (FPageRefreshCountdown % 10 == 0)
            AdvanceOperatingTime();
        break;
    default:
        FPageRefreshCountdown = 0;
        break;
    }
    // A pending upload keeps polling until its first block went out.
    if (!FSilence && FUpload.Position() <= FUpload.StartOffset())
        PollLiveData();
}

void TSterownik::AdvanceOperatingTime()
{
    TIdentyfikacjaSterownika& block = FSelectedController == 2 ? SecondBlock : FirstBlock;
    const unsigned offset
        = FLiveStatusWord & 0x0002 ? TIdentyfikacjaSterownika::SecondCounter : TIdentyfikacjaSterownika::FirstCounter;
    std::uint8_t* counter = block.Data() + offset;
    std::uint32_t seconds = ((counter[0] << 8 | counter[1]) * 60u + counter[2]) * 60u + counter[3];
    if (FLiveStatusWord & 0x0800)
        ++seconds;
    const std::uint32_t hours = seconds / 3600;
    counter[0] = static_cast<std::uint8_t>(hours >> 8);
    counter[1] = static_cast<std::uint8_t>(hours);
    counter[2] = static_cast<std::uint8_t>(seconds / 60 % 60);
    counter[3] = static_cast<std::uint8_t>(seconds % 60);
    for (unsigned at : { TIdentyfikacjaSterownika::FirstCounter, TIdentyfikacjaSterownika::SecondCounter })
        std::copy_n(block.Data() + at, 4, ActiveBlock.Data() + at);
    NotifyOwner(ceIdentified, 0, 0);
}

void TSterownik::OnRepeatTimer(TObject*)
{
    if (FSwitch.IsDigitalPanelActive() && !FUpload.IsRunning() && IsLinkValid()) {
        if (FLevelTestCounter != 0) {
            if (FSwitch.IsPanelTestAvailable()) {
                ++FLevelTestCounter;
                if (FLevelTestCounter > 5 || !FSwitchPanel.LevelTestStep(FLevelTestCounter))
                    FLevelTestCounter = 0;
            } else {
                FLevelTestCounter = 0;
            }
        }
        if (FLevelTestCounter != 0)
            return;
        if (OnKeepRunning && OnKeepRunning())
            return;
    }
    FRepeatTimer->SetEnabled(false);
}

void TSterownik::StopRepeatTimer()
{
    FRepeatTimer->SetEnabled(false);
    FLevelTestCounter = 0;
}

void TSterownik::SetRepeatTimer(bool Request)
{
    const bool wanted = Request || FLevelTestCounter != 0;
    FRepeatTimer->SetEnabled(wanted && FSwitch.IsDigitalPanelReachable() && !FUpload.IsRunning() && IsLinkValid());
    if (!(FSwitch.IsPanelTestAvailable() && wanted))
        FLevelTestCounter = 0;
    if (FUpload.IsRunning() && FUpload.AwaitedReply().Type != 1 && FLink)
        std::erase_if(FLink->GetTxQue(),
            [](const TTxQueItem& Item) { return Item.Reply.Type == 1 && (Item.Reply.Reply.Slot[0] >> 8) == 4; });
}

void TSterownik::SetLinkResult(std::int32_t Result, bool Force)
{
    if (Result == FLinkResult && !Force)
        return;
    if (FLinkResult == 4 && Result == 3)
        return;
    FLinkResult = Result;
    NotifyOwner(ceLinkResult, 0, 0);
}

void TSterownik::SetConnectStage(std::int32_t Stage)
{
    // The stages past the last follow a finished connection only: what
    // reaches them early (the switch panel's information from a backlog of
    // the connection before) would skip the reads still to come.
    if (Stage <= FConnectStage || (Stage > 10 && FConnectStage < 10))
        return;
    FConnectStage = Stage;
    ArmConnectDeadline(Stage < 10);
    if (Stage < 10)
        SetLinkResult(2, true);
}

void TSterownik::ArmConnectDeadline(bool Armed)
{
    FConnectDeadline->SetEnabled(false);
    FConnectDeadline->SetEnabled(Armed);
}

void TSterownik::OnConnectDeadline(TObject*)
{
    if (FConnectStage >= 10 || !IsLinkValid()) {
        ArmConnectDeadline(false);
        return;
    }
    // A stage still waiting for a reply is left to the request's tries, the
    // last of which starts the procedure again when lost; it is looked at
    // again a deadline later. One that waits with nothing on its way would
    // wait for ever.
    if (!IsTxQueueEmpty() || FUpload.IsRunning())
        return;
    Log("\nEtap połączenia bez odpowiedzi - ponowne połączenie\n", 0x0000FF);
    StartConnectProcedure(false, true);
}

void TSterownik::RememberController(std::int32_t Controller)
{
    FSelectedController = FRememberedChoice = Controller;
}

void TSterownik::SelectDevice(std::int32_t Controller)
{
    FRememberedChoice = Controller;
    StartConnectProcedure(true, true);
}

void TSterownik::SetPageRefresh(std::int32_t Kind)
{
    FPageRefreshMode = Kind;
    FPageRefreshCountdown = 0;
}
