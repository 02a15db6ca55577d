#pragma once
#include <memory>

class TComponent;
class TLiveScopes;
class TLiveValueTexts;
class TModulJezyka;
class TScopeChannels;
class TSterownik;
class TWinControl;

// The main window's views of the live values, held together: their shared
// names and texts, the oscilloscope channels and both oscilloscopes.
class TLiveViews {
public:
    TLiveViews(const TSterownik& Model, const TModulJezyka& Language, TComponent* Owner, TWinControl* ScopeParent,
        TWinControl* CalibrationParent);
    ~TLiveViews();

    TLiveValueTexts& Texts() const { return *FTexts; }
    TScopeChannels& Channels() const { return *FChannels; }
    TLiveScopes& Scopes() const { return *FScopes; }

private:
    std::unique_ptr<TLiveValueTexts> FTexts;
    std::unique_ptr<TScopeChannels> FChannels;
    std::unique_ptr<TLiveScopes> FScopes;
};
