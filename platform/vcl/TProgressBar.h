#pragma once
#include "platform/vcl/TEmbeddedWidget.h"

class QProgressBar;

enum TProgressBarStyle { pbstNormal, pbstMarquee };

// A progress bar: a position between a minimum and a maximum, or in the
// marquee style a busy indicator that ignores the position.
class TProgressBar : public TEmbeddedWidget {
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
