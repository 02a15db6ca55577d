#pragma once
// Controls and a form for the control-base tests: a shown form, test
// controls that count their paints and can draw stripes or their caption,
// and pixel reading in TColor terms.
#include "controls/TMyCustomControl.h"
#include "platform/vcl/TForm.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <memory>

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Magenta = 0xFF00FF;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

inline TColor PixelAt(const QImage& Image, int X, int Y)
{
    const QRgb p = Image.pixel(X, Y);
    return static_cast<TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

class TTestControl : public Vcl::Morvctrls::TMyCustomControl {
public:
    TTestControl(TWinControl* AParent, const QString& AName, const QRect& Bounds, TColor AColor)
        : TMyCustomControl(nullptr)
    {
        SetName(AName);
        SetColor(AColor);
        if (AParent)
            SetParent(AParent);
        SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    }

    // Vertical red stripes five pixels wide, every ten pixels.
    bool Stripes = false;
    bool DrawsCaption = false;
    int Paints = 0;     // Paint calls, printing included
    int LivePaints = 0; // paint events from Qt
    int GroupMessages = 0;

    using TMyCustomControl::Canvas;
    using TMyCustomControl::GetClientBorderSize;

protected:
    void Paint() override
    {
        ++Paints;
        if (Stripes) {
            Canvas()->Brush()->SetStyle(bsSolid);
            Canvas()->Brush()->SetColor(Red);
            for (int x = 0; x < Width(); x += 10)
                Canvas()->FillRect({ x, 0, x + 5, Height() });
        }
        if (DrawsCaption) {
            TRect textRect = ClientRect();
            TMyCustomControl::DrawText(ClientRect(), textRect);
        }
    }
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++LivePaints;
        return TMyCustomControl::event(Event);
    }
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == GroupMessage)
            ++GroupMessages;
        TMyCustomControl::WndProc(Message);
    }

public:
    static constexpr unsigned GroupMessage = CM_BASE + 0x300;
};

// A shown, white form of the given size.
// A wheel notch at Point of the window, sent to the widget under it and
// passed up its chain as the system delivers it.
inline void WheelOn(QWidget* Window, QPoint Point, int Delta, quint64 Time,
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* under = Window->childAt(Point);
    if (!under)
        under = Window;
    const QPoint at = under->mapFrom(Window, Point);
    QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
        Qt::NoScrollPhase, false);
    event.setTimestamp(Time);
    // As the system's own, which Qt passes up the chain (sendEvent would
    // make it the program's, which stays with the widget).
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(under, &event);
}

// Counts the wheel events that reach a widget: a page scrolls by them.
struct TWheelCounter : QObject {
    int Notches = 0;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        Notches += Event->type() == QEvent::Wheel;
        return false;
    }
};

inline std::unique_ptr<TForm> ShownForm(int Width, int Height)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetColor(White);
    form->resize(Width, Height);
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}
