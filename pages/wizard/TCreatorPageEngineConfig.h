#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 4: the engine's configuration, each detected value beside the
// setting it should match.
class TCreatorPageEngineConfig : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageEngineConfig(TComponent* AOwner);

    TCustomGridPanel* GridPanel2;
    TCustomGridPanel* GridPanel4;
    TCustomGridPanel* GridPanel6;
    Vcl::Morvctrls::TMyPanel* MyPanel2;
    Vcl::Morvctrls::TMyPanel* MyPanel4;
    Vcl::Morvctrls::TMyPanel* MyPanel6;
    Vcl::Morvctrls::TMyPanel* Ctrl_06;
    // "Auto": the detected injector drive, cylinders and injection mode.
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
};
