/*
 * Builds the controller object's timers, live values and PID definitions, and takes them down
 * again in an order that keeps callbacks from reaching a half-destroyed object. The constructor
 * creates the timers disabled and fills the tables; polling and connecting are started elsewhere.
 * The remaining methods pass events and log lines to optional handlers, sum bytes and write a
 * piece of the change history.
 */
#include "controller/TSterownik.h"

#include "controller/ObdPidTable.h"
#include "controller/history/ChangeHistory.h"
#include "foundation/MyMemory.h"

#include "foundation/TPrecTimer.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TTimer.h"

using Vcl::Morvctrls::TPrecTimer;

namespace {

// Live values 1 to 34: section, position, unit, format, scale, offset, full scale.
struct TLiveValueRow {
    int Section;
    int Position;
    int Unit;
    const char* Format;
    double Scale;
    int Offset;
    int FullScale;
};

// clang-format off
constexpr TLiveValueRow FixedLiveValues[] = {
    { 0, 4, 1, "##,##0", 10, 0, 1035 },     // 1 engine speed
    { 0, 6, 3, "##0", 1, 0, 100 },          // 2 engine load
    { 1, 0, 2, "#0.00", 0.01, 0, 420 },     // 3 manifold pressure
    { 1, 2, 2, "#0.00", 0.01, 0, 420 },     // 4 gas pressure
    { 1, 10, 4, "###0", 1, -128, 255 },     // 5 reducer temperature
    { 1, 12, 4, "###0", 1, -128, 255 },     // 6 gas temperature
    { 1, 4, 5, "##0.00", 0.005, 0, 1023 },  // 7 lambda 1
    { 1, 6, 5, "##0.00", 0.005, 0, 1023 },  // 8 lambda 2
    { 1, 8, 5, "0.00", 0.02, 0, 255 },      // 9 gas level
    { 1, 14, 5, "##0.00", 0.005, 0, 2800 }, // 10 battery voltage
    { 1, 18, 4, "###0", 1, -128, 255 },     // 11 controller temperature
    { 1, 16, 5, "##0.00", 0.005, 0, 1023 }, // 12 injector pressure
};
// clang-format on

// clang-format off
constexpr TLiveValueRow ExtraLiveValues[] = {
    { 1, 20, 5, "###0", 1, -128, 1023 },    // 29 additional temperature
    { 1, 22, 5, "##0.00", 0.005, 0, 1023 }, // 30 analogue input 11
    { 1, 24, 5, "##0.00", 0.005, 0, 1023 }, // 31 external supply voltage
    { 1, 26, 5, "##0.00", 0.005, 0, 1023 }, // 32 solenoid valve voltage
    { 1, 28, 5, "##0.00", 0.005, 0, 1023 }, // 33 injector voltage
    { 1, 30, 5, "##0.00", 0.005, 0, 1023 }, // 34 analogue input 15
};
// clang-format on

constexpr int ExtraLiveValuesFirst = 29;

} // namespace

TSterownik::TSterownik(TControllerEventHandler OnEvent) : FOnEvent(OnEvent)
{
    FVehicle.ParseVehicleInfo();

    FObd.Pids.reserve(ObdPidCount);

    // The timers get no owner, so the destructor has to delete them.
    FRepeatTimer = new TTimer(nullptr);
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(2000);
    FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TSterownik::OnRepeatTimer));

    FConnectDeadline = new TTimer(nullptr);
    FConnectDeadline->SetEnabled(false);
    FConnectDeadline->SetInterval(ConnectStageDeadline);
    FConnectDeadline->SetOnTimer(TNotifyEvent(this, &TSterownik::OnConnectDeadline));

    // The factory is optional. It receives the controller before the poll clock, settings table,
    // live values and PIDs are set up, so it must not use them yet.
    if (TransferWindowFactory)
        FTransferWindow = TransferWindowFactory(*this);

    FPollClock = new TPrecTimer(nullptr);
    FPollClock->SetTag(ppIdle);
    FPollClock->SetPeriod(100);
    FPollClock->SetTime(-1000000);
    FPollClock->SetEnabled(false);
    FPollClock->SetOnTimer(TNotifyEvent(this, &TSterownik::OnPollTimer));

    InitSettingsTable();

    // Slot 0 is left unfilled so that the index equals the value's number in the tables.
    // LiveValueCount must not exceed 35, or the last branch would read past the six extra rows.
    for (int n = 1; n < static_cast<int>(LiveValueCount); ++n) {
        TLiveValueRow row;
        if (n <= 12) {
            row = FixedLiveValues[n - 1];
        } else if (n <= 28) {
            // Petrol and gas injection times of cylinders 1 to 8, alternating.
            const int k = (n - 13) / 2;
            // Each cylinder takes four bytes, petrol first and gas two bytes on: n = 13 is petrol
            // of cylinder 1 at position 0, n = 28 gives k = 7 and gas of cylinder 8 at position
            // 30.
            const bool gas = (n - 13) % 2 != 0;
            row = { 2, 4 * k + (gas ? 2 : 0), 6, "##0.0", 0.1, 0, gas ? 500 : 12500 };
        } else {
            row = ExtraLiveValues[n - ExtraLiveValuesFirst];
        }
        // Values from 29 on start hidden.
        LiveValues[n].Fill(n < ExtraLiveValuesFirst, row.Section, row.Position, row.Unit,
            QString::fromLatin1(row.Format), row.Scale, row.Offset, row.FullScale);
    }

    for (const auto& range : ObdPidTable::Ranges())
        for (unsigned pid = range.First; pid <= range.Last; ++pid)
            FObd.DefinePid(static_cast<std::uint8_t>(pid), range.Bytes, range.Offset, range.Scale, range.UnitIndex,
                range.Format);

    ApplyUnitSystem();
    BuildInjectorLists();
}

TSterownik::~TSterownik()
{
    DetachLink();
    FPollClock->SetOnTimer(TNotifyEvent());
    // Cleared before the link is closed, so text that closing sends through LogText or Log is
    // dropped. The event handler stays set.
    FOnLog = TControllerLogHandler();
    CloseLink();
    FRepeatTimer->SetEnabled(false);
    // Each timer loses its handler before it is deleted, so no tick can call into the object
    // during the teardown.
    FRepeatTimer->SetOnTimer(TNotifyEvent());
    FConnectDeadline->SetEnabled(false);
    FConnectDeadline->SetOnTimer(TNotifyEvent());

    delete FTransferWindow;
    delete FRepeatTimer;
    delete FConnectDeadline;
    delete FPollClock;
}

void TSterownik::NotifyOwner(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t Argument2)
{
    if (FOnEvent)
        FOnEvent(Code, Argument1, Argument2);
}

void TSterownik::LogText(const QString& Text, std::uint32_t Colour)
{
    if (FOnLog)
        FOnLog(Text, Colour);
}

void TSterownik::Log(const char* Text, std::uint32_t Colour)
{
    // Text must be UTF-8; it is converted only when a handler will take it.
    if (FOnLog)
        FOnLog(QString::fromUtf8(Text), Colour);
}

std::uint8_t TSterownik::SumBytes(const std::uint8_t* Begin, const std::uint8_t* End, std::uint8_t Start)
{
    // The sum is kept to eight bits: a start of 250 plus 10 gives 4. Passing an earlier result as
    // Start continues a sum over several pieces. End is exclusive and must not lie before Begin.
    return static_cast<std::uint8_t>(Start + MyMemory::memsum8(Begin, static_cast<std::size_t>(End - Begin)));
}

void TSterownik::WriteHistoryBytes(unsigned At)
{
    constexpr std::uint8_t HistoryBlock = 5;
    // The area is passed from its start and At goes along separately, so it must not also be added
    // to the pointer. The length is that of one history entry.
    WriteBlock(HistoryBlock, HistoryArea.data(), ChangeHistory::AreaSize, ChangeHistory::AreaSize, TZapisZmiany::Size,
        At);
}
