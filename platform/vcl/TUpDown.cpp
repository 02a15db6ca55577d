/*
 * Draws a pair of arrow buttons and turns left presses into position steps. A press records its
 * arrow in FPressed, RequestStep asks the handler and moves the position, and FRepeat keeps asking
 * until the release. Mouse moves only switch FUnderPointer, which pauses the steps and raises the
 * button while the pointer is off the pressed arrow. Painting copies a cached image that controls
 * of equal look share.
 */
#include "platform/vcl/TUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <algorithm>
#include <vector>

namespace {
TMouseButton ButtonOf(Qt::MouseButton Button)
{
    return Button == Qt::RightButton ? mbRight : Button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// Spinners of a page look alike: the two buttons of one size, state, palette
// and style are drawn once and copied after: a copy costs far less than the
// style drawing their bevels again.
QImage Picture(QWidget& UpDown, const QStyleOption& Base, TUpDownDirection Sunken, const QRect& Up, const QRect& Down,
    qreal Ratio)
{
    struct TPicture {
        QSize Size;
        qreal Ratio;
        QStyle::State State;
        Qt::LayoutDirection Direction;
        TUpDownDirection Sunken;
        QPalette Palette;
        // A QPointer turns null when the style is destroyed, so a new style at the same address
        // cannot match an old picture.
        QPointer<const QStyle> Style;
        QImage Image;
    };
    // Shared by the controls without a lock, which relies on Qt painting widgets in the main
    // thread only.
    static std::vector<TPicture> pictures;
    static std::size_t next = 0;
    constexpr std::size_t Kept = 8;
    for (const TPicture& picture : pictures)
        if (picture.Size == UpDown.size() && picture.Ratio == Ratio && picture.State == Base.state
            && picture.Direction == Base.direction && picture.Sunken == Sunken && picture.Style == UpDown.style()
            && picture.Palette == Base.palette)
            return picture.Image;
    // An image, not a pixmap: the cache may outlive the application.
    QImage image(UpDown.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
    // Lets the drawing below use widget coordinates: at ratio 2 a 17 by 21 control gets 34 by 42
    // pixels.
    image.setDevicePixelRatio(Ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (TUpDownDirection direction : { updUp, updDown }) {
        QStyleOptionButton button;
        static_cast<QStyleOption&>(button) = Base;
        button.rect = direction == updUp ? Up : Down;
        button.state |= Sunken == direction ? QStyle::State_Sunken : QStyle::State_Raised;
        UpDown.style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, &UpDown);
        QStyleOption arrow = Base;
        arrow.rect = button.rect.adjusted(2, 1, -2, -1);
        UpDown.style()->drawPrimitive(direction == updUp ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &arrow, &painter, &UpDown);
    }
    painter.end();
    TPicture picture{ UpDown.size(), Ratio, Base.state, Base.direction, Sunken, Base.palette, UpDown.style(), image };
    // Once eight pictures are kept, the oldest is overwritten: the ninth goes to slot 0, the tenth
    // to slot 1.
    if (pictures.size() < Kept)
        pictures.push_back(std::move(picture));
    else
        pictures[next++ % Kept] = std::move(picture);
    return image;
}
}

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(17, 21);
    FRepeat.setSingleShot(false);
    connect(&FRepeat, &QTimer::timeout, this, [this] { Repeat(); });
}

TUpDown::~TUpDown() = default;

void TUpDown::SetPosition(int Value)
{
    // The bounds are sorted first because std::clamp is undefined when the low bound exceeds the
    // high one.
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
}

QRect TUpDown::ButtonRect(TUpDownDirection Direction) const
{
    // The lower button takes the odd row: a height of 21 gives 10 rows up and 11 down. DirectionAt
    // must split at the same row.
    const int half = height() / 2;
    return Direction == updUp ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

TUpDownDirection TUpDown::DirectionAt(const QPoint& Point) const
{
    if (!rect().contains(Point))
        return updNone;
    return Point.y() < height() / 2 ? updUp : updDown;
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QStyleOption base;
    base.initFrom(this);
    const TUpDownDirection sunken = FUnderPointer ? FPressed : updNone;
    QPainter painter(this);
    painter.drawImage(0, 0,
        Picture(*this, base, sunken, ButtonRect(updUp), ButtonRect(updDown), painter.device()->devicePixelRatio()));
}

void TUpDown::mousePressEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    const TShiftState shift = TShiftState::FromQt(Event->modifiers(), Event->buttons());
    if (Event->button() == Qt::LeftButton && FPressed == updNone) {
        // Set before MouseDown, so that a handler run from there already sees the arrow in
        // Pressed().
        FPressed = DirectionAt(at);
        FUnderPointer = true;
        update();
    }
    MouseDown(ButtonOf(Event->button()), shift, at.x(), at.y());
    if (Event->button() == Qt::LeftButton && FPressed != updNone) {
        // The first step runs at once, and the 400 ms wait starts only after its handler has
        // returned.
        RequestStep();
        FRepeat.start(FirstRepeatMs);
    }
}

void TUpDown::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) {
        FRepeat.stop();
        FPressed = updNone;
        update();
    }
    MouseUp(ButtonOf(Event->button()), TShiftState::FromQt(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TUpDown::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    const bool under = FPressed != updNone && DirectionAt(at) == FPressed;
    if (under != FUnderPointer) {
        FUnderPointer = under;
        update();
    }
    if (OnMouseMove)
        OnMouseMove(this, TShiftState::FromQt(Event->modifiers(), Event->buttons()), at.x(), at.y());
}

void TUpDown::RequestStep()
{
    const int step = FPressed == updUp ? FIncrement : -FIncrement;
    bool allow = true;
    // The handler gets the value before clamping: at position 100 with a maximum of 100, an up
    // step offers 101, and SetPosition then keeps 100.
    if (OnChangingEx)
        OnChangingEx(this, allow, FPosition + step, FPressed);
    if (allow)
        SetPosition(FPosition + step);
}

void TUpDown::Repeat()
{
    // Ends the longer first wait; the timer goes on running while the pointer is away, so steps
    // resume when it returns.
    FRepeat.setInterval(RepeatMs);
    if (FPressed != updNone && FUnderPointer)
        RequestStep();
}
