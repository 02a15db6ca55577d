#pragma once
#include "platform/vcl/TWrapperControl.h"

class QProgressBar;

enum TProgressBarStyle { pbstNormal, pbstMarquee };

// A progress bar: a position between a minimum and a maximum, or in the
// marquee style a busy indicator that ignores the position.
class TProgressBar : public TWrapperControl {
    Q_OBJECT
public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    // Kept between the minimum and the maximum.
    void SetPosition(int Value);
    TProgressBarStyle Style() const { return FStyle; }
    void SetStyle(TProgressBarStyle Value);

private:
    void Show();
    QProgressBar* Bar() const;

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    TProgressBarStyle FStyle = pbstNormal;
};
