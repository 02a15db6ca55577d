#pragma once
#include "pages/wizard/TCreatorPage.h"

// Wizard page 3: how the engine speed is read, with the detected pulses and
// the expected against the current engine speed.
class TCreatorPageEngineRPM : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageEngineRPM(TComponent* AOwner);

    TCustomGridPanel* GridPanel2;
    TCustomGridPanel* GridPanel4;
    Vcl::Morvctrls::TMyPanel* MyPanel1;
    Vcl::Morvctrls::TMyPanel* MyPanel2;
    Vcl::Morvctrls::TMyPanel* MyPanel6;
    Vcl::Morvctrls::TMyPanel* MyPanel7;
    Vcl::Morvctrls::TMyPanel* Ctrl_06;
    // "Auto": the threshold's default, the detected pulses.
    TButton* Button1;
    TButton* Button2;
};
