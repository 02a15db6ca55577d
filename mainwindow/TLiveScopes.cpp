#include "mainwindow/TLiveScopes.h"

#include "controls/TScope.h"
#include "mainwindow/TScopeChannels.h"

#include <tuple>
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

std::map<int, std::pair<int, int>> TLiveScopes::MainPlaces(bool AsControllerLaysOut) const
{
    std::map<int, std::pair<int, int>> places;
    for (const int id : FMain->ChannelIds()) {
        wykres channel = *FMain->FindChannel(id);
        if (AsControllerLaysOut)
            FChannels.Configure(channel);
        places[id] = { channel.Offset, channel.ValueType };
    }
    return places;
}

bool TLiveScopes::MainLayoutDiffers() const
{
    // Where each channel reads its value: scaling and names follow the
    // user's choices and do not make a record read otherwise.
    return FMain->Live() && FMain->RecordCount() > 0 && MainPlaces(true) != FRecordedPlaces;
}

void TLiveScopes::KeepMain()
{
    FMainKept = true;
    // The channels may have taken the controller's layout meanwhile: they
    // read the records where they were made.
    for (const auto& [id, place] : FRecordedPlaces)
        if (wykres* channel = FMain->FindChannel(id))
            std::tie(channel->Offset, channel->ValueType) = place;
    FMain->Repaint();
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
    if (!FMainKept) {
        // The first record of a recording: the places its channels read.
        if (FMain->Live() && FMain->RecordCount() == 0)
            FRecordedPlaces = MainPlaces(false);
        FMain->AddRecord(Record);
    }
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
