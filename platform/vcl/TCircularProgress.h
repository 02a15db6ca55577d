#pragma once
#include "platform/vcl/TCustomControl.h"

// A ring of segments, as many lit as the position says; while enabled it
// turns by itself as a busy indicator.
class TCircularProgress : public TCustomControl {
    Q_OBJECT
public:
    explicit TCircularProgress(TComponent* AOwner);

    static constexpr int SegmentCount = 12;
    int Position() const { return FPosition; }
    void SetPosition(int Value);

protected:
    void Paint() override;
    void timerEvent(QTimerEvent* Event) override;

private:
    int FPosition = 0;
    int FTurn = 0;
    int FTimerId = 0;
};
