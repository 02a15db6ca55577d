/*
 * Runs a frameless gauge window that does its own dragging, sizing and closing. The constructor
 * nests a panel and the gauge, both passing the mouse through, so that presses reach the form. A
 * press records where it began, a move beyond the drag threshold starts moving or sizing, and the
 * release ends it. EndSizeMove then either keeps the new place in FRestBounds, which DoShow
 * restores, or closes the window. The gauge's animation stays suspended from construction or
 * hiding until the next value change.
 */
#include "controls/TForm1.h"

#include "controls/TGaugeLayout.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

constexpr int MinimumSide = 100;
constexpr double MovingOpacity = 191 / 255.0;

// Squared distance from a point to a rectangle; 0 inside.
long long DistanceSquared(const QRect& Rect, const QPoint& Point)
{
    // The gap on an axis is the larger of the two signed distances, or 0 between the edges: for 0
    // to 1919 and x = 2000 it is max(-2000, 0, 81) = 81.
    const long long dx = std::max({ Rect.left() - Point.x(), 0, Point.x() - Rect.right() });
    const long long dy = std::max({ Rect.top() - Point.y(), 0, Point.y() - Rect.bottom() });
    return dx * dx + dy * dy;
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("Form1"));
    // A tool window above the main form, which owns it.
    QWidget* owner = Application ? Application->MainForm() : nullptr;
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    setMinimumSize(MinimumSide, MinimumSide);
    SetColor(0xFFFFFF);
    SetDoubleBuffered(true);
    FPanel = new QWidget(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    FPanel->setEnabled(false);
    FPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FGauge = new TAdvSmoothGauge(FPanel);
    FGauge->setObjectName(QStringLiteral("Gauge"));
    FGauge->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* filled : { static_cast<QWidget*>(this), FPanel }) {
        auto* layout = new QVBoxLayout(filled);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout()->addWidget(FPanel);
    FPanel->layout()->addWidget(FGauge);
    TakeLayout(QStringLiteral("TForm1"));
    SuspendAnimation();
    // Hooked up last, so that nothing during the set-up above can end the suspension.
    FGauge->OnValueChanged = TNotifyEvent(this, &TForm1::GaugeValueChanged);
}

TForm1::~TForm1()
{
    // The gauge is a child widget and outlives this destructor's body; without the reset it could
    // still call into a half-destroyed form.
    FGauge->OnValueChanged = nullptr;
}

bool TForm1::TakeLayout(const QString& ClassName)
{
    const TGaugeLayout* layout = TGaugeLayout::Find(ClassName);
    if (!layout)
        return false;
    // This overwrites the dial text, hence the rebuild that follows.
    layout->ApplyTo(*FGauge);
    // The window's own dial text stays once the owner has set one.
    if (!FName.isEmpty() || !FUnit.isEmpty())
        RebuildDialText();
    resize(layout->Size, layout->Size);
    return true;
}

void TForm1::GaugeValueChanged(TObject*)
{
    FAnimationSuspended = false;
    FGauge->SetAnimation(FAnimation);
}

void TForm1::SuspendAnimation()
{
    // While suspended the gauge's own switch is off, not the setting.
    if (!FAnimationSuspended)
        FAnimation = FGauge->Animation();
    FAnimationSuspended = true;
    FGauge->SetAnimation(false);
}

void TForm1::SetGaugeText(const QString& Text)
{
    FName = Text;
    RebuildDialText();
}

void TForm1::SetGaugeUnit(const QString& Text)
{
    FUnit = Text;
    RebuildDialText();
}

void TForm1::RebuildDialText()
{
    // A name that the unit already contains is not shown twice; an empty name counts as contained.
    QString text = FUnit.contains(FName) ? QString() : FName;
    if (!FName.isEmpty() && !FUnit.isEmpty()) {
        const int nameLength = static_cast<int>(FName.size()), unitLength = static_cast<int>(FUnit.size());
        if (nameLength + unitLength <= 6) {
            text += QLatin1Char(' ') + FUnit;
        } else {
            // The shorter line indented by three quarters of the difference.
            const int d = (3 * (nameLength - unitLength)) >> 2;
            text += QStringLiteral("\r\n");
            if (d > 0)
                text += QString(d, QLatin1Char(' '));
            else if (d < 0)
                text = QString(-d, QLatin1Char(' ')) + text;
            text += FUnit;
        }
    }
    FGauge->DialText = text;
    FGauge->update();
}

// --- showing and hiding ------------------------------------------------------

void TForm1::DoShow()
{
    if (FRestBounds.width() > 0 && FRestBounds.height() > 0)
        SetBounds(FRestBounds.x(), FRestBounds.y(), FRestBounds.width(), FRestBounds.height());
    // Checked after the stored place is restored, as the monitor it lay on may be gone.
    if (IsMostlyOffScreen())
        FitIntoMonitor();
    TForm::DoShow();
}

void TForm1::hideEvent(QHideEvent* Event)
{
    TForm::hideEvent(Event);
    DoHide();
}

void TForm1::DoHide()
{
    SuspendAnimation();
}

// --- monitors ------------------------------------------------------------------

QScreen* TForm1::MonitorOfCentre() const
{
    const QPoint centre = geometry().center();
    QScreen* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const long long distance = DistanceSquared(screen->geometry(), centre);
        // Strictly less, so the first of two equally near screens wins; without any screen the
        // result is null.
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

bool TForm1::IsMostlyOffScreen() const
{
    const QScreen* monitor = MonitorOfCentre();
    if (!monitor)
        return false;
    const QRect bounds = geometry();
    const QRect visible = bounds.intersected(monitor->geometry());
    const bool narrow = visible.width() < visible.height();
    const long long shown = narrow ? visible.width() : visible.height();
    const long long full = narrow ? bounds.width() : bounds.height();
    // Cross-multiplied to stay in integers: the window counts as off screen when less than 11/30
    // of the measured side shows. At 300 by 300, 100 visible columns give 3000 < 3300, while 110
    // give 3300 and are enough. No overlap gives 0 and counts as off.
    return shown * 30 < full * 11;
}

void TForm1::FitIntoMonitor()
{
    const QScreen* monitor = MonitorOfCentre();
    if (!monitor)
        return;
    const QRect area = monitor->geometry();
    QRect bounds = geometry();
    // An axis on which the window is larger than the monitor is left alone, as no shift could fit
    // it.
    if (area.width() >= bounds.width()) {
        if (bounds.left() < area.left())
            bounds.moveLeft(area.left());
        else if (bounds.right() > area.right())
            bounds.moveRight(area.right());
    }
    if (area.height() >= bounds.height()) {
        if (bounds.top() < area.top())
            bounds.moveTop(area.top());
        else if (bounds.bottom() > area.bottom())
            bounds.moveBottom(area.bottom());
    }
    setGeometry(bounds);
}

// --- size --------------------------------------------------------------------

bool TForm1::CanResize(int& NewWidth, int& NewHeight)
{
    // The height alone decides, so sizing follows the vertical drag and the horizontal one has no
    // effect.
    NewWidth = NewHeight;
    return true;
}

void TForm1::Resize()
{
    const int h = height(), ppi = Screen().PixelsPerInch();
    // Sizes are scaled from the screen's pixels per inch back to 96, with rounding: h = 300 gives
    // 13 at 96 and (1248 + 72) / 144 = 9 at 144.
    FGauge->DialFont()->SetSize((h / 22 * 96 + ppi / 2) / ppi);
    FGauge->ValueFont()->SetSize((std::max(h / 20, 8) * 96 + ppi / 2) / ppi);
    FGauge->DivisionWidth = std::max(h / 60, 1);
    UpdateMask();
    TForm::Resize();
}

void TForm1::UpdateMask()
{
    // White is the colour key: only the dial takes the mouse and shows.
    const int side = std::min(width(), height());
    if (side <= 0)
        return;
    const QRect dial((width() - side) / 2, (height() - side) / 2, side, side);
    setMask(QRegion(dial, QRegion::Ellipse));
}

// --- mouse -------------------------------------------------------------------

void TForm1::mousePressEvent(QMouseEvent* Event)
{
    MouseDown(Event->button() == Qt::RightButton ? mbRight : mbLeft,
        TShiftState::FromQt(Event->modifiers(), Event->buttons()), Event->position().toPoint().x(),
        Event->position().toPoint().y());
    if (Event->button() == Qt::LeftButton) {
        // Screen coordinates, since the window moves under the pointer and local ones would shift
        // with it.
        FPressAt = Event->globalPosition().toPoint();
        FPressBounds = geometry();
    }
}

void TForm1::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TForm::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    FPressed = true;
    // Ctrl is read once, at the press; pressing or releasing it during the drag changes nothing.
    FSizing = Shift.Contains(ssCtrl);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt sends this event in place of the second press, so it must count as a press too, or a drag
    // from it would not start.
    mousePressEvent(Event);
    if (Event->button() == Qt::LeftButton)
        DblClick();
}

void TForm1::DblClick()
{
    TForm::DblClick();
    // This only marks the wish: mouseReleaseEvent closes the window, and a drag begun before then
    // withdraws it in BeginSizeMove.
    FClosePending = true;
}

void TForm1::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FPressed || !(Event->buttons() & Qt::LeftButton))
        return;
    // Measured from the press, not from the last move, so rounding and clamping do not add up over
    // a drag.
    const QPoint delta = Event->globalPosition().toPoint() - FPressAt;
    if (!FInSizeMove) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        BeginSizeMove();
    }
    if (FSizing) {
        int w = std::max(FPressBounds.width() + delta.x(), MinimumSide);
        int h = std::max(FPressBounds.height() + delta.y(), MinimumSide);
        if (CanResize(w, h))
            resize(w, h);
    } else {
        move(FPressBounds.topLeft() + delta);
    }
}

void TForm1::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    FPressed = false;
    if (FInSizeMove) {
        EndSizeMove();
        return;
    }
    // The mouse is let go after a double click: close.
    if (std::exchange(FClosePending, false))
        Close();
}

void TForm1::BeginSizeMove()
{
    FInSizeMove = true;
    setWindowOpacity(MovingOpacity);
    FClosePending = false;
}

void TForm1::EndSizeMove()
{
    FInSizeMove = false;
    setWindowOpacity(1.0);
    // A window dragged away closes without touching FRestBounds, so the next DoShow brings it back
    // to its last kept place.
    if (IsMostlyOffScreen())
        Close();
    else
        FRestBounds = geometry();
}
