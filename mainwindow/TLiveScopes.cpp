#include "mainwindow/TLiveScopes.h"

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
    FChannels.ConfigureAll(*FMain);
}

void TLiveScopes::RestartCalibration()
{
    FChannels.ConfigureAll(*FCalibration);
    FCalibration->StartLive(RecordSize, Period);
}

void TLiveScopes::StartMain()
{
    // A connected controller's recording runs from its first record.
    FMain->SetBrowseMode(false);
    FMain->StartLive(RecordSize, Period);
}

void TLiveScopes::AddRecord(const std::uint8_t* Record)
{
    FMain->AddRecord(Record);
    FCalibration->AddRecord(Record);
}

void TLiveScopes::ClearRecords()
{
    FCalibration->ClearRecords();
    if (FMain->Live())
        FMain->ClearRecords();
}

bool TLiveScopes::HasChannel(int Id) const
{
    return FMain->FindChannel(Id) != nullptr;
}
