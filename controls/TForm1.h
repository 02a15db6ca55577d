#pragma once
#include "platform/vcl/TAdvSmoothGauge.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMouseButton.h"
#include "platform/vcl/TShiftState.h"

#include <QPoint>
#include <QRect>

class QScreen;

// A floating gauge window: one live value on a dial, frameless above the
// main form, white made see-through. The user drags it anywhere, with Ctrl
// resizes it (it stays square), and closes it by a double click or by
// dragging it mostly off its monitor.
class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    TAdvSmoothGauge* Gauge() const { return FGauge; }
    QWidget* Panel1() const { return FPanel; }

    void SetGaugeText(const QString& Text);
    void SetGaugeUnit(const QString& Text);
    void SetGaugeValue(double Value) { FGauge->SetValue(Value); }
    double GetGaugeValue() const { return FGauge->Value(); }
    // Takes the dial settings and size of the gauge-window class; false for
    // an unknown class.
    bool TakeLayout(const QString& ClassName);

    QRect RestBounds() const { return FRestBounds; }
    void SetRestBounds(const QRect& Value) { FRestBounds = Value; }
    bool IsMostlyOffScreen() const;
    void FitIntoMonitor();

protected:
    void DoShow() override;
    virtual void DoHide();
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    bool CanResize(int& NewWidth, int& NewHeight) override;

    void hideEvent(QHideEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    void GaugeValueChanged(TObject* Sender);
    // Switches the gauge's animation off until the next value, keeping the
    // setting it had before the first switch.
    void SuspendAnimation();
    void RebuildDialText();
    void BeginSizeMove();
    void EndSizeMove();
    void UpdateMask();
    QScreen* MonitorOfCentre() const;

    QWidget* FPanel;
    TAdvSmoothGauge* FGauge;
    QRect FRestBounds;
    QString FName;
    QString FUnit;
    bool FAnimation = true;
    bool FAnimationSuspended = false;
    bool FClosePending = false;
    // A left press and where it began; a move or size once it leaves the
    // drag threshold.
    bool FPressed = false;
    bool FSizing = false;
    bool FInSizeMove = false;
    QPoint FPressAt;
    QRect FPressBounds;
};
