/*
 * Turns the slider actions, keys, wheel turns and mouse releases of a wrapped QScrollBar into
 * scroll codes. Qt emits actionTriggered after the slider position has moved but before the value
 * follows, which lets Scroll offer the target to OnScroll and write the answer back in time. The
 * event filter turns keys into the same slider actions, so keyboard and mouse steps meet in
 * Action.
 */
#include "platform/vcl/TScrollBar.h"

#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner)
    : TWrapperControl(AOwner, new QScrollBar(Qt::Horizontal))
    , FBar(static_cast<QScrollBar*>(Inner()))
{
    FBar->setObjectName(QStringLiteral("bar"));
    FBar->setRange(0, 100);
    FBar->setPageStep(1);
    FBar->setFocusPolicy(Qt::StrongFocus);
    // Keys, wheel and mouse go to the inner bar, not to this wrapper, so only a filter sees them
    // first.
    FBar->installEventFilter(this);
    resize(121, 17);
    connect(FBar, &QAbstractSlider::actionTriggered, this, &TScrollBar::Action);
    connect(FBar, &QAbstractSlider::sliderReleased, this, [this] {
        // A released thumb reports where it landed and then the end. The position is read again
        // for the second call because the first handler may have moved it.
        Scroll(scPosition, FBar->sliderPosition());
        Scroll(scEndScroll, FBar->sliderPosition());
    });
}

TScrollBar::~TScrollBar() = default;

int TScrollBar::Min() const
{
    return FBar->minimum();
}

int TScrollBar::Max() const
{
    return FBar->maximum();
}

void TScrollBar::SetMin(int Value)
{
    FBar->setMinimum(Value);
}

void TScrollBar::SetMax(int Value)
{
    FBar->setMaximum(Value);
}

int TScrollBar::Position() const
{
    return FBar->value();
}

void TScrollBar::SetPosition(int Value)
{
    FBar->setValue(Value);
}

int TScrollBar::SmallChange() const
{
    return FBar->singleStep();
}

void TScrollBar::SetSmallChange(int Value)
{
    FBar->setSingleStep(Value);
}

int TScrollBar::LargeChange() const
{
    return FBar->pageStep();
}

void TScrollBar::SetLargeChange(int Value)
{
    FBar->setPageStep(Value);
}

void TScrollBar::Action(int SliderAction)
{
    TScrollCode code;
    switch (SliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = scPageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
    case QAbstractSlider::SliderMove:
        code = scTrack;
        break;
    default:
        return;
    }
    // The slider position is the target of the step; value() would still give the place before it.
    Scroll(code, FBar->sliderPosition());
}

void TScrollBar::Scroll(TScrollCode Code, int Position)
{
    int position = std::clamp(Position, FBar->minimum(), FBar->maximum());
    if (OnScroll)
        OnScroll(this, Code, position);
    // The handler may have written any number or changed the range, so the limits are read afresh.
    // With a range of 0 to 100, an answer of 150 ends at 100.
    FBar->setSliderPosition(std::clamp(position, FBar->minimum(), FBar->maximum()));
}

// Does not call Scroll itself: triggerAction emits actionTriggered, which reaches it through
// Action.
bool TScrollBar::KeyStep(std::uint16_t Key)
{
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
        FBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        FBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case VK_PRIOR:
        FBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case VK_NEXT:
        FBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case VK_HOME:
        FBar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case VK_END:
        FBar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

bool TScrollBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FBar)
        return TWrapperControl::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        std::uint16_t vk = VirtualKeys::FromKeyEvent(*key);
        if (OnKeyDown)
            OnKeyDown(this, vk, TShiftState::FromQt(key->modifiers()));
        // A zero key, such as one the handler cleared, is swallowed. Any other key without a step
        // goes on to the bar.
        return KeyStep(vk) || vk == 0;
    }
    case QEvent::KeyRelease: {
        const std::uint16_t vk = VirtualKeys::FromKeyEvent(*static_cast<QKeyEvent*>(Event));
        if (vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN && vk != VK_PRIOR && vk != VK_NEXT
            && vk != VK_HOME && vk != VK_END)
            return false;
        Scroll(scEndScroll, FBar->value());
        return true;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(Event);
        bool handled = false;
        if (OnMouseWheel)
            OnMouseWheel(this, TShiftState::FromQt(wheel->modifiers(), wheel->buttons()), wheel->angleDelta().y(),
                wheel->globalPosition().toPoint(), handled);
        // Swallowed whatever the handler answers, so the bar does not scroll by itself.
        return true;
    }
    // The filter runs before the bar handles the release, so a dragged thumb still counts as down
    // here and sliderReleased reports its end. Releases after a press on an arrow or the trough
    // are reported at this point.
    case QEvent::MouseButtonRelease:
        // The thumb ends its own scroll when Qt lets it go.
        if (!FBar->isSliderDown())
            Scroll(scEndScroll, FBar->value());
        return false;
    default:
        return false;
    }
}
