/*
 * Wraps a QTimer whose timeout calls the stored handler; the setters pass changes to Update, which
 * restarts the countdown from zero.
 */
#include "platform/vcl/TTimer.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(std::make_unique<QTimer>())
{
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (onTimer_)
            onTimer_(this);
    });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value)
{
    if (Value != enabled_) {
        enabled_ = Value;
        Update();
    }
}

void TTimer::SetInterval(unsigned Value)
{
    if (Value != interval_) {
        interval_ = Value;
        Update();
    }
}

void TTimer::SetOnTimer(TNotifyEvent Value)
{
    onTimer_ = Value;
    Update();
}

void TTimer::Update()
{
    timer_->stop();
    // An interval of 0 means stopped here, whereas a QTimer started with 0 would fire continually.
    if (enabled_ && interval_ != 0 && onTimer_)
        timer_->start(static_cast<int>(interval_));
}
