#include "mainwindow/TLiveViews.h"

#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TScopeChannels.h"

TLiveViews::TLiveViews(const TSterownik& Model, const TModulJezyka& Language, TComponent* Owner,
    TWinControl* ScopeParent, TWinControl* CalibrationParent)
    : FTexts(std::make_unique<TLiveValueTexts>(Model, Language)),
      FChannels(std::make_unique<TScopeChannels>(Model, *FTexts)),
      FScopes(std::make_unique<TLiveScopes>(Owner, ScopeParent, CalibrationParent, *FChannels))
{
}

TLiveViews::~TLiveViews() = default;
