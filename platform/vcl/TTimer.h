#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <memory>

class QTimer;

// A message-loop timer: OnTimer runs in the main thread every Interval
// milliseconds while the timer is enabled and has a handler.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned Value);
    void SetOnTimer(TNotifyEvent Value);
    TNotifyEvent OnTimer() const { return onTimer_; }

private:
    void Update();

    std::unique_ptr<QTimer> timer_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
};
