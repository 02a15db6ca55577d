#pragma once
#include <QString>

class TFrmGui;
class TObject;
class TScope;
namespace Vcl::Morvctrls {
class TKontrolkaPB;
}

// The record under the oscilloscope's cursor in the side panel: while the
// user browses a paused or loaded recording, the value panels, the work
// state, the ignition and the gas-level window show that record instead of
// the live frame; the oscilloscope's status strip names the work state the
// same way.
class TScopeCursorReadout {
public:
    explicit TScopeCursorReadout(TFrmGui& Gui);

    // The main oscilloscope's position callback.
    void Show(TObject* Sender, int Position);
    // Both oscilloscopes' work-state label callback.
    void Label(TObject* Sender, int State, int Flag, QString& Text);
    // The read-out stands: live frames leave it alone.
    bool Holds() const;
    // Shows the record at the cursor again, after a live frame wrote over it.
    void Reapply();
    // The recording paused by itself, or the controller is no longer heard,
    // not the user's doing: its records stay out of the live views until the
    // user moves the cursor over them or opens a recording.
    void SetLinePause(bool On) { FLinePause = On; }

private:
    void ShowGasLevel(const TScope& Scope, int Position);
    // The side panel's panel of a live value; the cylinders' for the
    // injection times.
    Vcl::Morvctrls::TKontrolkaPB* PanelOf(int Id) const;

    TFrmGui& FGui;
    bool FLinePause = false;
};
