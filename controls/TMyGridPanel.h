#pragma once
#include "controls/MorvCtrls.h"
#include "controls/TControlPrinting.h"
#include "platform/vcl/TCustomGridPanel.h"

namespace Vcl::Morvctrls {

// The platform's grid panel painted the library's way: see-through over its
// parent's picture, painted into Qt's backing store, owner drawn through
// OnPaint, and taking chosen font attributes from its parent.
class TMyGridPanel : public TCustomGridPanel {
    Q_OBJECT
public:
    explicit TMyGridPanel(TComponent* AOwner);
    ~TMyGridPanel() override;

    TNotifyEvent OnNCPaint;
    TNotifyEvent OnPaint;
    TNotifyEvent OnFontChanged;
    TNotifyEvent OnParentFontChanged;

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    virtual void SetOwnerDraw(bool Value);
    TFontAttributes FontInheritance() const { return FFontInheritance; }
    virtual void SetFontInheritance(TFontAttributes Value);
    void SetParentBackground(bool Value) override;

    bool GetIsChild() const;
    // 0 opaque, 1 erased with the parent's background, 2 the parent's
    // picture, 3 the parent's picture with the siblings below.
    int GetTransparencyLevel() const;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool event(QEvent* Event) override;

    virtual void DoOnNCPaint();
    virtual void DoOnPaint();
    virtual void NCPaint() {}
    virtual void DoNCPaint();
    virtual void DoPaint();
    virtual void PaintBackground(QPainter* DC, const TRect* Rect);
    virtual void NCPaintWindow(QPainter* DC);
    virtual void FontChanged();
    virtual void ParentFontChanged();

    // The bevels and the caption: the background is painted before.
    void Paint() override { PaintFace(); }
    void PaintWindow(QPainter* DC) override;
    // Erases when asked, then paints the client area.
    void PaintClient(QPainter* DC, bool Erase, const TRect* Rect);

private:
    void UpdateComposition();

    TFontAttributes FFontInheritance;
    bool FTransparent = false;
    bool FOwnerDraw = false;
};

} // namespace Vcl::Morvctrls
