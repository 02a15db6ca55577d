#pragma once
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TShiftState.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class TFrmOdczytWgrywanieUstawien;
class TObject;
class TSterownik;
class TWinControl;

// The dialogs the controller model asks through when it opens or saves an
// archive: the file dialogs (over the program's dialogs) and the settings-file
// window, which this object makes and keeps. The save dialog adds the
// filter's extension to a name without one and asks before it overwrites a
// file; a save that fails says which file and why.
class TArchiveDialogs {
public:
    using TText = std::function<QString(int Section, int Key)>;

    TArchiveDialogs(TSterownik& Model, TWinControl* Owner, TText Text);
    ~TArchiveDialogs();
    TArchiveDialogs(const TArchiveDialogs&) = delete;
    TArchiveDialogs& operator=(const TArchiveDialogs&) = delete;

    TFrmOdczytWgrywanieUstawien* Window() const { return FWindow; }

    QString OpenFile(const QString& Title, const QString& Filter, const QString& Folder, const QString& Name);
    QString SaveFile(const QString& Title, const QString& Filter, const QString& Folder, const QString& Name);
    // The same save over another window of the program, which the dialog
    // and the question then stand over.
    QString SaveFileOver(TWinControl* Owner, const TFileDialogRequest& Request);
    // The settings-file window, run modally: true on Next, with the mode
    // chosen and the parts to write.
    bool ChooseParts(bool ModeEnabled, int& Mode, std::array<bool, 8>& Parts);
    // The mode texts in the current language, through the model.
    void TranslateModes();
    // The model refused to write settings while the engine runs on gas.
    void RefusedOnGas();
    // A recording archive was opened: the next settings archive starts at reading.
    void ForgetLastMode();
    // The extension a filter's first pattern asks for ("Set" for "*.Set").
    static QString DefaultExtension(const QString& Filter);

private:
    void FillModes(const QStringList& Modes);
    void cbxTrybPracyChange(TObject* Sender);
    void WindowKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void WarnOnGas();
    void WarnNotWritten(const QString& Path, const QString& Reason);

    TSterownik& FModel;
    TWinControl* FOwner;
    TText FText;
    TFrmOdczytWgrywanieUstawien* FWindow;
    int FLastMode = 0;
};
