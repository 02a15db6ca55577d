#pragma once
#include "controller/TWriteName.h"
#include "mainwindow/TUnwrittenSettingsNotice.h"
#include "platform/vcl/TScrollCode.h"

class QWidget;
class TFrmGui;
class TObject;
class TSettingEditors;
class TSterownik;
namespace Vcl::Morvctrls {
class TKontrolkaNastaw;
}

// What a setting editor's user change does: the checks that correct or
// refuse it, the write of the settings image and the controller, and the
// reactions of the controls that depend on the setting.
class TSettingEditInput {
public:
    TSettingEditInput(TFrmGui& Window, TSterownik& Model, TSettingEditors& Editors);

    // OnScroll of every editor: acts at the end of a scroll on a new value.
    void SpinScroll(TObject* Sender, TScrollCode Code, int& Value);
    // Stores the value and sends it under Name; a value the address holds
    // already sends nothing. The model refuses what it cannot send now and
    // names it to the user.
    void WriteSettingValue(int Address, int Value, const TWriteName& Name);
    void SpinSet(Vcl::Morvctrls::TKontrolkaNastaw* Editor, int Value, int Old);
    // Yes saves the settings first and agrees when that worked; No agrees.
    bool ConfirmAlgorithmChange();
    TUnwrittenSettingsNotice& Notice() { return FNotice; }

private:
    void Warn(QWidget* Over, int Message) const;

    TFrmGui& FWindow;
    TSterownik& FModel;
    TSettingEditors& FEditors;
    TUnwrittenSettingsNotice FNotice;
};
