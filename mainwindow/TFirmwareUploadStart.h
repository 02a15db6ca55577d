#pragma once
#include <QByteArray>
#include <QString>

class TAdvStringGrid;
class TFirmwareLists;
class TFirmwarePage;
class TFrmGui;
class TObject;

// Takes one firmware image from a list row or a chosen file, checks it
// against the connected device, asks the user and writes the transfer into
// the controller model, then asks the device for its boot loader. The
// blocks themselves are the model's.
class TFirmwareUploadStart {
public:
    TFirmwareUploadStart(TFrmGui& Gui, TFirmwarePage& Page, TFirmwareLists& Lists);

    void AdvStringGrid1DblClickCell(TObject* Sender, int Row, int Col);
    // The upload buttons under the lists: the selected row.
    void UploadSelectedClick(TObject* Sender);
    // The choose buttons: a file from the firmware folder.
    void Button11Click(TObject* Sender);
    // The file dialog's two filter names in the user's language.
    void TranslateFilter(const QString& FirmwareFiles, const QString& AnyFile);
    const QString& Filter() const { return FFilter; }

    bool UploadControllerFirmware(const QByteArray& Image);
    bool UploadObdModuleFirmware(const QByteArray& Image);
    bool UploadSwitchPanelFirmware(const QByteArray& Image);
    bool EnterBootloader();
    bool EnterObdModuleBootloader();
    // A live record came: a transfer that waited for petrol starts.
    void OnLiveFrame();
    // A switch-panel block went, or the transfer ended (State is the
    // model's end state then).
    void OnSwitchPanelStep(bool Ended, int State);

private:
    // OK on a question of section 11.
    bool Ask(int Key, unsigned Flags);
    // The image is refused with the error text Key of section 11.
    void Refuse(int Key);
    bool DefaultsMatch(const QByteArray& Image) const;

    TFrmGui& FGui;
    TFirmwarePage& FPage;
    TFirmwareLists& FLists;
    QString FFilter;
};
