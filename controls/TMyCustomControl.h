#pragma once
#include "controls/MorvCtrls.h"
#include "controls/TControlInvalidation.h"
#include "controls/TControlPrinting.h"
#include "controls/TControlRegions.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TTextLayoutTypes.h"

#include <cstdint>

class TCanvas;

namespace Vcl::Morvctrls {

// The base of the library's owner-drawn controls. It paints into Qt's
// backing store with one of four backgrounds (its transparency level: its
// own brush; the parent's brush; the parent's picture; the parent's picture
// with the siblings below), frames itself with a bsSingle border, draws its
// caption aligned, wrapped, shortened and in the chosen case, takes chosen
// font attributes from its parent, and decodes every mouse press and
// release itself: click series, click keys, the pointer-inside and active
// flags, hit tests and messages to the controls of its group.
class TMyCustomControl : public TCustomControl,
                         public TControlRegions,
                         public TControlPrinting,
                         public TControlInvalidation {
    Q_OBJECT
public:
    explicit TMyCustomControl(TComponent* AOwner);
    ~TMyCustomControl() override;

    TNotifyEvent OnNCPaint;
    TNotifyEvent OnPaint;
    TNotifyEvent OnChange;
    TNotifyEvent OnFontChanged;
    TNotifyEvent OnParentFontChanged;
    THitTestEvent OnHitTest;
    TMouseButtonChangeEvent OnMouseButtonChange;
    TMouseButtonClickEvent OnMouseButtonClick;

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool ShowCaption() const { return FShowCaption; }
    virtual void SetShowCaption(bool Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TFormBorderStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    virtual void SetVerticalAlignment(TVerticalAlignment Value);
    TEditCharCase CharCase() const { return FCharCase; }
    virtual void SetCharCase(TEditCharCase Value);
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    virtual void SetEllipsisPosition(TEllipsisPosition Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    virtual void SetOwnerDraw(bool Value);
    bool WordWrap() const { return FWordWrap; }
    virtual void SetWordWrap(bool Value);
    int GroupID() const { return FGroupID; }
    virtual void SetGroupID(int Value) { FGroupID = Value; }
    TFontAttributes FontInheritance() const { return FFontInheritance; }
    virtual void SetFontInheritance(TFontAttributes Value);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    void SetParentBackground(bool Value) override;

    // Whether the pointer is over the client area (its region, if it has
    // one), and whether the control has its form's focus.
    bool PointerInside() const { return FPointerInside; }
    bool Active() const { return FActive; }

    using TControlRegions::GetTransparencyLevel;
    int GetTransparencyLevel() const;

    // The caption renderer.
    static void DrawCaption(TCanvas* Canvas, TRect& Rect, QString& Text, TAlignment Alignment,
        TVerticalAlignment VerticalAlignment, unsigned Format, TEditCharCase CharCase);
    static void DrawTextClipped(TCanvas* Canvas, QString& Text, unsigned Format, const TRect& Clip, TRect& R);
    virtual void GetTextRect(TCanvas* Canvas, QString& Text, unsigned Format, const TRect& Bounds,
        TRect& TextRect) const;
    virtual TColor GetCurrentFontColor() const;
    virtual void DrawText(TCanvas* Canvas, const TRect& Bounds, TRect& TextRect);
    void DrawText(const TRect& Bounds, TRect& TextRect);
    virtual void DrawFocusRect(TCanvas* Canvas, const TRect& R);
    void DrawFocusRect(const TRect& R);
    // The window's user-interface state (UISF_HIDEFOCUS: no focus cues).
    intptr_t GetUIState() { return Perform(WM_QUERYUISTATE, 0, 0); }
    // Whether the control has the focus and its window shows focus cues.
    bool ShowsFocusCue() { return hasFocus() && !(GetUIState() & UISF_HIDEFOCUS); }

    // Group messages: Msg goes to every control of this control's group
    // under Root, Depth levels deep, but never to this control.
    void GroupBoradcast(QWidget* Root, TMessage& Msg, unsigned Depth);
    void UpdateGroup(TMessage& Msg, unsigned Up, unsigned Depth);
    intptr_t UpdateGroup(unsigned Msg, uintptr_t WParam, intptr_t LParam, unsigned Up, unsigned Depth);

    using TControlPrinting::PaintTo;
    // Prints the control and its children at (X, Y).
    bool PaintTo(QPainter* DC, int X, int Y) { return TControlPrinting::PaintTo(this, DC, X, Y); }

    static bool PaintControl(TWinControl* Control, QPainter* DC, const TPaintClientEvent& Paint);
    // Tells Qt whether a control at a transparency level paints all of its
    // pixels or leaves what lies beneath for Qt to compose.
    static void UpdateComposition(QWidget* Control, int Level);
    // The background of a control at a transparency level: the parent's
    // picture (level 2, with the siblings below at 3), the parent's
    // background (1), or the control's own brush; whether it painted.
    static bool PaintLevelBackground(TWinControl* Control, int Level, QPainter* DC, const TRect* Rect);
    // Tells the parent that a child was invalidated, and with WParam 0
    // invalidates the control where it shows.
    static void CMInvalidate(TWinControl* Control, const TMessage& Message, bool FullRepaint);
    enum TFontInheritanceResult { fiNone, fiWhole, fiSelected };
    // The parent's font (or the message's) for a control: taken whole with
    // ParentFont, else the attributes of Inheritance.
    static TFontInheritanceResult InheritParentFont(TControl* Control, const TMessage& Message,
        TFontAttributes Inheritance);
    static bool EraseControlBkgnd(TWinControl* Control, TMessage& Message, const TPaintBackgroundEvent& Erase);

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void UpdateStyleElements() override;
    bool event(QEvent* Event) override;

    virtual TStyleFont GetCurrentStyleFont() const;
    virtual int GetClientBevelSize() const;
    virtual int GetClientBorderSize() const;
    virtual bool DoHitTest(int X, int Y, intptr_t& HitTest) const;

    virtual bool IsActive(const TWinControl* Focused) const { return Focused == this; }
    virtual void UpdateActive(bool Value) { FActive = Value; }
    virtual void UpdateActiveControl(const TWinControl* Focused) { UpdateActive(IsActive(Focused)); }
    virtual bool PtInWindow(const TPoint& P, bool WholeWindow) const;
    virtual bool PtInClient(const TPoint& P) const { return PtInWindow(P, false); }
    // The mouse button or key whose press is pending a click; 0 when none.
    unsigned long ClickKey() const { return FClickKey; }
    virtual bool CanClick() const { return ControlStyle().Contains(csClickEvents); }
    virtual bool IsClickKey(unsigned long Key) const { return Key == VK_LBUTTON; }
    virtual void SetKeyClicked(unsigned long Key);
    virtual void UpdateClickKey(unsigned long Key);
    virtual void ButtonClick(unsigned long Key);
    virtual void KeyClick(unsigned long Key);

    virtual void DoMouseDown(unsigned long Key, const TMouseShiftState& S, const TPoint& Pos);
    virtual void DoMouseUp(unsigned long Key, const TMouseShiftState& S, const TPoint& Pos);
    virtual void DoMouseButtonUp(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool ClientAreaClick);
    virtual void DoMouseButtonDown(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S,
        bool ClientAreaClick);
    virtual void MouseButtonClick(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, unsigned long Count,
        bool ClientAreaClick);
    virtual void MouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
        bool ClientAreaClick);
    virtual void DoMouseButtonChange(unsigned long Key, const TPoint& Pos, const TMouseShiftState& S, bool Down,
        bool ClientAreaClick);

    virtual void DoOnNCPaint();
    virtual void DoOnPaint();
    virtual void DoPaint();
    virtual void DoNCPaint();
    virtual void PaintBackground(QPainter* DC, const TRect* Rect);
    virtual void NCPaint() {}
    virtual void Change();
    virtual void FontChanged();
    virtual void ParentFontChanged();

    void PaintWindow(QPainter* DC) override;
    // Erases when asked, then paints the client area.
    void PaintClient(QPainter* DC, bool Erase, const TRect* Rect);

private:
    void WMPaint(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void MouseButtonMessage(TMessage& Message, unsigned long Key, bool Down);
    void CancelClick();
    void SendCancelMode();
    void UpdateComposition();
    unsigned DrawTextBiDiModeFlags(unsigned Flags) const;

    TPoint FLastPressPos;
    std::uint32_t FClickCount = 0;
    std::uint32_t FLastPressTime = 0;
    unsigned long FLastPressKey = 0;
    unsigned long FClickKey = 0;
    int FGroupID = 0;
    TMouseShiftState FCapturedButtons;
    TFontAttributes FFontInheritance;
    TFormBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVerticalAlignment = taVerticalCenter;
    TEditCharCase FCharCase = ecNormal;
    TEllipsisPosition FEllipsisPosition = epNone;
    bool FLastPressInClient = false;
    bool FPointerInside = false;
    bool FShowCaption = true;
    bool FFullRepaint = true;
    bool FTransparent = false;
    bool FOwnerDraw = false;
    bool FWordWrap = false;
    bool FActive = false;
    bool FLocked = false;
};

} // namespace Vcl::Morvctrls
