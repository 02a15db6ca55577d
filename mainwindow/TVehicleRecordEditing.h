#pragma once
#include "controller/TWriteName.h"
#include "mainwindow/TVehicleEditorSet.h"
#include "platform/vcl/TScrollCode.h"
#include "platform/vcl/TShiftState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class TObject;
class TSterownik;
class TWinControl;

// The vehicle record edited on two sets of editors, the vehicle page's
// (source 1) and the wizard pages' (source 2): both always show the record,
// and each change is read from one set, mirrored onto the other and written
// to the controller at once. The make lists hold the makes; the model lists
// the models of the record's make.
class TVehicleRecordEditing {
public:
    enum TSource { Both = 0, MainPage = 1, Wizard = 2 };

    TVehicleRecordEditing(TSterownik& Model, const TVehicleEditorSet& Main, const TVehicleEditorSet& Wizard);

    // The record's editors take what they show from Source.
    void Collect(int Source);
    // The record into every editor but those of Source; Refresh fills the
    // model lists first.
    void Show(int Source, bool Refresh);
    // Collect, Show and write to the controller.
    void Save(int Source, bool Refresh);
    void RefreshModelLists();
    // In file mode there is no controller to write to.
    void SetEnabled(bool Enabled);

    // A text the controller cannot store was refused; the editors show the
    // record again.
    std::function<void()> Refused;
    // What the user knows the record by, which its write carries.
    std::function<QString()> Caption;
    // An engine-power spinner ended a scroll at a new power.
    std::function<void()> EnginePowerChanged;

private:
    void Bind(const TVehicleEditorSet& Set);
    void Fill(const TVehicleEditorSet& Set);
    int SourceOf(TObject* Sender) const;
    void RefreshModelList(TWinControl* Models);
    void Select(TObject* Sender);
    void EndEdit(TObject* Sender);
    void KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position);

    TSterownik& FModel;
    TVehicleEditorSet FMain;
    TVehicleEditorSet FWizard;
    // Where each spinner ended its last scroll.
    std::map<const TObject*, int> FScrollEnd;
};
