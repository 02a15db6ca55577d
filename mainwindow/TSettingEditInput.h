#pragma once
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
    // Stores the value and sends it once a device has answered; a value the
    // address holds already sends nothing. With a port open and no device
    // answering, the user is told that it was not sent.
    void WriteSettingValue(int Address, int Value);
    void SpinSet(Vcl::Morvctrls::TKontrolkaNastaw* Editor, int Value, int Old);
    // Yes saves the settings first and agrees when that worked; No agrees.
    bool ConfirmAlgorithmChange();
    TUnwrittenSettingsNotice& Notice() { return FNotice; }
    // An edit that went into the image only, told when a port is open or
    // opening: the user waits for a controller that is not there.
    void TellNotSent(const TUnwrittenWrite& Write);

private:
    bool DeviceAnswered() const;
    void Warn(QWidget* Over, int Message) const;

    TFrmGui& FWindow;
    TSterownik& FModel;
    TSettingEditors& FEditors;
    TUnwrittenSettingsNotice FNotice;
};
