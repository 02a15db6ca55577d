#include "mainwindow/TLiveScopes.h"

#include "controls/TScope.h"
#include "mainwindow/TScopeChannels.h"

#include <utility>

namespace {

TScope* MakeScope(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* scope = new TScope(Owner);
    scope->SetName(QString::fromLatin1(Name));
    scope->SetParent(Parent);
    scope->SetAlign(alClient);
    return scope;
}

} // namespace

TLiveScopes::TLiveScopes(TComponent* Owner, TWinControl* MainParent, TWinControl* CalibrationParent,
    const TScopeChannels& Channels)
    : FChannels(Channels)
    , FMain(MakeScope(Owner, MainParent, "scpOscyloskop"))
    , FCalibration(MakeScope(Owner, CalibrationParent, "scpKalibracja"))
{
}

void TLiveScopes::CreateChannels()
{
    for (int id = -2; id <= 28; ++id)
        if (id != 0)
            FChannels.Setup(*FMain, id, LoadStored);
    for (int id = 262; id <= 265; ++id)
        FChannels.Setup(*FMain, id, LoadStored);
    FMain->LoadRecords(nullptr, 0, Period, RecordSize);
    for (const int id : { -2, -1, 1, 7, 8, 13 })
        FChannels.Setup(*FCalibration, id);
}

void TLiveScopes::ConfigureBoth()
{
    FChannels.ConfigureAll(*FCalibration);
    if (!FMainKept)
        FChannels.ConfigureAll(*FMain);
}

void TLiveScopes::RestartCalibration()
{
    FChannels.ConfigureAll(*FCalibration);
    FCalibration->StartLive(RecordSize, Period);
}

void TLiveScopes::StartMain()
{
    LetKeptGo();
    FMain->SetBrowseMode(false);
    FMain->StartLive(RecordSize, Period);
}

bool TLiveScopes::MainLayoutDiffers() const
{
    if (!FMain->Live() || FMain->RecordCount() == 0)
        return false;
    // Where each channel reads its value, as the controller now lays the
    // record out: scaling and names follow the user's choices and do not
    // make a record read otherwise.
    for (const int id : FMain->ChannelIds()) {
        const wykres& recorded = *FMain->FindChannel(id);
        wykres now = recorded;
        FChannels.Configure(now);
        if (now.Offset != recorded.Offset || now.ValueType != recorded.ValueType)
            return true;
    }
    return false;
}

void TLiveScopes::KeepMain()
{
    FMainKept = true;
}

void TLiveScopes::ResumeMain()
{
    LetKeptGo();
}

void TLiveScopes::LetKeptGo()
{
    if (std::exchange(FMainKept, false))
        FChannels.ConfigureAll(*FMain);
}

void TLiveScopes::AddRecord(const std::uint8_t* Record)
{
    if (!FMainKept)
        FMain->AddRecord(Record);
    FCalibration->AddRecord(Record);
}

void TLiveScopes::LoadMain(const std::uint8_t* Data, std::uint32_t Length)
{
    LetKeptGo();
    FMain->LoadRecords(Data, Length, Period, RecordSize);
}

void TLiveScopes::ClearMain()
{
    FMain->ClearRecords();
    // Emptied, the main oscilloscope holds nothing of another layout.
    LetKeptGo();
}

void TLiveScopes::ClearRecords()
{
    FCalibration->ClearRecords();
    if (FMain->Live())
        ClearMain();
}

bool TLiveScopes::HasChannel(int Id) const
{
    return FMain->FindChannel(Id) != nullptr;
}
