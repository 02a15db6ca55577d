#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TScrollCode.h"

#include <QPointer>
#include <QStringList>
#include <vector>

class TComponent;
class TModulJezyka;
class TObject;
class TSterownik;
class TWinControl;
struct TNastawa;
namespace Vcl::Morvctrls {
class TKontrolkaNastaw;
}

// Every setting editor of the program, in creation order: how one is made
// and bound to its setting, and how all of them follow the controller
// model's settings image and descriptors. Several editors may show one
// address in different places.
class TSettingEditors {
public:
    using TKontrolkaNastaw = Vcl::Morvctrls::TKontrolkaNastaw;

    // The editors belong to Owner; OnScroll and OnDetails are bound to
    // every editor made.
    TSettingEditors(TComponent* Owner, TSterownik& Model, const TModulJezyka& Language, TScrollEvent OnScroll,
        TNotifyEvent OnDetails);

    // With TagBase >= 0 and Bit >= 0 the editor's texts and state come from
    // descriptor TagBase + Bit, else from the setting's own.
    TKontrolkaNastaw* Create(int Index, bool IsList, bool ShowDetails, bool ReadOnly, TWinControl* Parent, int Bit,
        int TagBase);
    const std::vector<TKontrolkaNastaw*>& Editors() const { return FEditors; }
    // Editors made from BeginCreating to EndCreating are laid out at its end,
    // once per parent, instead of their whole grid once per editor.
    void BeginCreating() { FHoldingLayout = true; }
    void EndCreating();

    static int TagIndex(const TKontrolkaNastaw& Editor);
    // The captions, in the chosen language, of the editors of Address; none
    // when no editor shows it.
    QStringList Names(int Address) const;
    // The raw value the editor must show.
    int EditorValue(const TKontrolkaNastaw& Editor) const;
    // EditorValue with the injector type's group resolved.
    int ShownValue(const TKontrolkaNastaw& Editor) const;
    // Formats, ranges, list items and values of every editor.
    void RefreshAll();
    void RefreshEditor(TKontrolkaNastaw& Editor);
    void RefreshEditorState(TKontrolkaNastaw& Editor) const;
    // Every editor of Address but Skip takes its value; every editor its state.
    void RefreshDependent(int Address, const TKontrolkaNastaw* Skip);
    // Every editor takes the value the settings image holds now.
    void ResetPositions();
    // The first editor of Index on Parent (any parent when none).
    TKontrolkaNastaw* Find(int Index, const TWinControl* Parent = nullptr) const;
    // The injector corrections 96..103 may move at least Margin around 128.
    void ApplyControlModeLimits(int Mode);
    // The warning tints of the injector type, quick start and ECU address.
    void UpdateWarningMarks(const TWinControl* InstallationPanel, const TWinControl* SwitchOverPanel,
        const TWinControl* ObdPanel);

    // The "(Off)" marks of the gas-pressure and error-deletion editors.
    void GasPressureChange(TObject* Sender);
    void DTCDelayChange(TObject* Sender);
    // The panel where the editors of 184 and 176 take turns by setting 63.
    const TWinControl* AdaptationPanel = nullptr;

private:
    QString Text(int TagIndex, int Offset) const;
    void ApplyTexts(TKontrolkaNastaw& Editor, int TagIndex) const;
    static void PlaceInGrid(TKontrolkaNastaw* Editor, TWinControl* Parent);
    // Holds Parent's layout back, unless it is held already.
    void HoldLayout(TWinControl* Parent);
    bool ObdSettingUnsent(int Address) const;
    bool CorrectionsNeutral() const;
    void MarkOff(TKontrolkaNastaw& Editor, bool Off, bool Red) const;

    TComponent* FOwner;
    TSterownik& FModel;
    const TModulJezyka& FLanguage;
    TScrollEvent FOnScroll;
    TNotifyEvent FOnDetails;
    std::vector<TKontrolkaNastaw*> FEditors;
    bool FHoldingLayout = false;
    std::vector<QPointer<TWinControl>> FHeldParents;
};
