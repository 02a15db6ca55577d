#pragma once
#include "controls/TMyCustomControl.h"

namespace Vcl::Morvctrls {

enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The library's button: a check state shared out in radio groups, a click
// by Space (on release), by Enter on the active button and by the mouse, a
// latched Down look, and the visual state computed from all of these.
// Painting is left to the descendants.
class TMyButtonControl : public TMyCustomControl {
    Q_OBJECT
public:
    explicit TMyButtonControl(TComponent* AOwner);
    ~TMyButtonControl() override;

    virtual TButtonStateID GetCurrentState() const;
    TButtonStateID State() const { return FState; }
    bool ShowFocusRect() const { return FShowFocusRect; }
    virtual void SetShowFocusRect(bool Value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool Value);
    TCheckBoxState CheckState() const { return FCheckState; }
    virtual void SetCheckState(TCheckBoxState Value);
    virtual bool GetChecked() const { return FCheckState == cbChecked; }
    virtual void SetChecked(bool Value) { SetCheckState(Value ? cbChecked : cbUnchecked); }

    static TStyleFont GetStateStyleFont(TButtonStateID State);

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

protected:
    TStyleFont GetCurrentStyleFont() const override;
    void UpdateActive(bool Value) override;
    bool IsClickKey(unsigned long Key) const override;
    void SetKeyClicked(unsigned long Key) override;
    void UpdateClickKey(unsigned long Key) override;
    void DoMouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
        bool ClientAreaClick) override;

    virtual void UpdatePressKey(unsigned long Key);
    virtual void KeyboardClick(unsigned long Key);
    // A dialog key that is meant for buttons: not yet taken, no auto-repeat,
    // no Shift, Ctrl or Alt, and the button can take the focus.
    virtual bool IsButtonKey(const TMessage& Message) const;
    virtual void UpdateState(TButtonStateID State, bool Invalidate);
    void UpdateState(bool Invalidate) { UpdateState(GetCurrentState(), Invalidate); }

    // The themed push-button face for the current state.
    void DrawClient(TCanvas* Canvas, const TRect& Rect);

private:
    void CMDialogKey(TMessage& Message);

    unsigned long FPressKey = 0;
    TCheckBoxState FCheckState = cbUnchecked;
    TButtonStateID FState = bsiUp;
    bool FDown = false;
    bool FShowFocusRect = true;
};

} // namespace Vcl::Morvctrls
