/*
 * Feeds live records to two oscilloscopes and decides how the main one reads what it holds: in the
 * model's present layout, or in the one its recording was made in. MainReadsAsMade takes that
 * decision from FMainKept and FOrigin, and the channel set-up and the Recording methods follow it.
 * ModelImagesLeaving must run before the model changes, because it takes the recording's origin
 * from the model.
 */
#include "mainwindow/TLiveScopes.h"

#include "controller/TSterownik.h"
#include "controller/archive/TControllerArchives.h"
#include "controls/TScope.h"
#include "mainwindow/TScopeChannels.h"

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
    const TScopeChannels& Channels, const TSterownik& Model)
    : FChannels(Channels)
    , FModel(Model)
    , FMain(MakeScope(Owner, MainParent, "scpOscyloskop"))
    , FCalibration(MakeScope(Owner, CalibrationParent, "scpKalibracja"))
{
}

void TLiveScopes::CreateChannels()
{
    // LoadStored is passed as it stands now, so it has to be set before this call to reach the
    // main channels. The calibration channels are set up without it.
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
    const bool asMade = MainReadsAsMade();
    for (const int id : FMain->ChannelIds())
        ConfigureMainChannel(*FMain->FindChannel(id), asMade);
    FMain->Repaint();
}

void TLiveScopes::ConfigureMain(wykres& Channel) const
{
    ConfigureMainChannel(Channel, MainReadsAsMade());
}

void TLiveScopes::ConfigureMainChannel(wykres& Channel, bool AsMade) const
{
    // The origin is applied after the general set-up, so that its way of reading the records has
    // the last word.
    FChannels.Configure(Channel, AsMade ? FOrigin.Form(Channel.Id) : nullptr);
    if (AsMade)
        FOrigin.Apply(Channel);
}

void TLiveScopes::RestartCalibration()
{
    FChannels.ConfigureAll(*FCalibration);
    FCalibration->StartLive(RecordSize, Period);
}

void TLiveScopes::StartMain()
{
    FMain->SetBrowseMode(false);
    FMain->StartLive(RecordSize, Period);
    ConfigureMainAnew();
}

TScopeRecordingOrigin::TPlaces TLiveScopes::ModelPlaces() const
{
    TScopeRecordingOrigin::TPlaces places;
    for (const int id : FMain->ChannelIds()) {
        // A copy is configured, so asking for the model's places leaves the displayed channel as
        // it is.
        wykres channel = *FMain->FindChannel(id);
        FChannels.Configure(channel);
        places[id] = { channel.Offset, channel.ValueType };
    }
    return places;
}

bool TLiveScopes::MainMadeOfModel() const
{
    // The places are worked out and compared only for a live recording that has records and whose
    // origin is not held; the earlier tests settle the other cases.
    return !FMain->Live() || FMain->RecordCount() == 0 || FOrigin.IsHeld()
        || FOrigin.MadeOf(FModel.ActiveBlock, ModelPlaces());
}

bool TLiveScopes::MainReadsAsMade() const
{
    // Kept records read as made even while the origin is held. Without records the model's layout
    // applies.
    return FMain->RecordCount() > 0 && (FMainKept || !FOrigin.IsHeld());
}

void TLiveScopes::KeepMain()
{
    FMainKept = true;
    ConfigureBoth();
}

void TLiveScopes::ResumeMain()
{
    FMainKept = false;
    // The flag and the origin are both settled before ConfigureBoth, which asks MainReadsAsMade
    // how to set up the channels.
    FOrigin.Held();
    ConfigureBoth();
}

void TLiveScopes::ConfigureMainAnew()
{
    FMainKept = false;
    FChannels.ConfigureAll(*FMain);
}

void TLiveScopes::AddRecord(const std::uint8_t* Record)
{
    // A kept recording stops records for the main oscilloscope only; the calibration one goes on
    // taking them.
    if (!FMainKept) {
        FMain->AddRecord(Record);
        // The model holds the controller the records come from.
        if (FMain->Live())
            FOrigin.Held();
    }
    FCalibration->AddRecord(Record);
}

void TLiveScopes::LoadMain(const std::uint8_t* Data, std::uint32_t Length)
{
    FMain->LoadRecords(Data, Length, Period, RecordSize);
    // The model holds the file's controller now.
    ConfigureMainAnew();
    FOrigin.Held();
}

void TLiveScopes::ModelImagesLeaving()
{
    // Without records there is nothing to describe, and FOrigin stays untouched.
    if (FMain->RecordCount() > 0)
        FOrigin.Leave(*FMain, FModel, FChannels);
}

void TLiveScopes::ClearMain()
{
    FMain->ClearRecords();
    // Emptied, the main oscilloscope holds nothing of another controller.
    ConfigureMainAnew();
}

void TLiveScopes::ClearCalibration()
{
    FCalibration->ClearRecords();
}

TArchiveContent TLiveScopes::RecordingController() const
{
    return MainReadsAsMade() ? FOrigin.Controller() : FModel.Archives().ControllerContent();
}

TInformacjeSamochod TLiveScopes::RecordingVehicle() const
{
    return MainReadsAsMade() ? TControllerArchives::VehicleOf(FOrigin.Controller()) : FModel.Vehicle().GetVehicleInfo();
}

std::optional<TScopeChannels::TValueForm> TLiveScopes::RecordingValueForm(int Id) const
{
    // Where the origin has no form for the id, the model's form is used, even for a recording that
    // reads as made.
    if (const TScopeChannels::TValueForm* made = MainReadsAsMade() ? FOrigin.Form(Id) : nullptr)
        return *made;
    return FChannels.ValueForm(Id);
}

bool TLiveScopes::HasChannel(int Id) const
{
    return FMain->FindChannel(Id) != nullptr;
}
