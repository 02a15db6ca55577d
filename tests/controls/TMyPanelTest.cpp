// Panels: bevels and the caption inside them, the see-through default, and
// sizing to a docked client.
#include "controls/TMyPanel.h"
#include "ControlFixture.h"
#include "controls/TMyGridPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <functional>

using namespace Vcl::Morvctrls;

namespace {

TMyPanel* NewPanel(TWinControl* Parent, const QRect& Bounds)
{
    auto* panel = new TMyPanel(nullptr);
    panel->SetParent(Parent);
    panel->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return panel;
}

// Whether a text pixel lies in the columns [From, To) inside the panel.
bool Dark(const QImage& Shot, int From, int To)
{
    for (int x = From; x < To; ++x)
        for (int y = 12; y < 48; ++y)
            if (qGray(Shot.pixel(x, y)) < 0x60)
                return true;
    return false;
}

TEST(TMyPanel, DrawsALoweredBevelWithTheCaptionInsideIt)
{
    auto form = ShownForm(200, 100);
    TMyPanel* panel = NewPanel(form.get(), { 10, 10, 120, 40 });
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetAlignment(taLeftJustify);
    panel->SetCaption(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    const QImage shot = form->grab().toImage();
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    for (int ring = 0; ring < 2; ++ring) {
        EXPECT_EQ(PixelAt(shot, 10 + ring, 30), shadow) << ring;
        EXPECT_EQ(PixelAt(shot, 60, 10 + ring), shadow) << ring;
        EXPECT_EQ(PixelAt(shot, 129 - ring, 30), highlight) << ring;
        EXPECT_EQ(PixelAt(shot, 60, 49 - ring), highlight) << ring;
    }
    // The caption starts right inside the bevel and runs on to it, where
    // the bevel (checked above) cuts it off.
    EXPECT_TRUE(Dark(shot, 12, 15));
    EXPECT_FALSE(Dark(shot, 10, 12));
    EXPECT_TRUE(Dark(shot, 122, 128));
}

TEST(TMyPanel, ShowsTheFormsBackgroundUntilParentBackgroundIsOff)
{
    auto form = ShownForm(200, 100);
    form->SetColor(Yellow);
    TMyPanel* panel = NewPanel(form.get(), { 10, 10, 100, 40 });
    EXPECT_EQ(panel->GetTransparencyLevel(), 2);
    EXPECT_EQ(PixelAt(form->grab().toImage(), 50, 30), Yellow);
    panel->SetParentBackground(false);
    EXPECT_EQ(PixelAt(form->grab().toImage(), 50, 30), ColorToRGB(clBtnFace));
    // Without a caption only the bevels are drawn.
    panel->SetCaption(QStringLiteral("hidden"));
    panel->SetShowCaption(false);
    const QImage shot = form->grab().toImage();
    for (int x = 12; x < 108; ++x)
        EXPECT_EQ(PixelAt(shot, x, 30), ColorToRGB(clBtnFace)) << x;
}

TEST(TMyPanel, AutoSizedPanelTakesTheDockedClientsSize)
{
    auto form = ShownForm(300, 200);
    struct {
        TAlign align;
        QRect before;
        QRect after;
    } cases[] = {
        // The form aligns each at its edge of the 300 x 200 client area.
        { alBottom, { 0, 150, 300, 0 }, { 0, 170, 300, 30 } }, { alTop, { 0, 0, 300, 0 }, { 0, 0, 300, 30 } },
        { alLeft, { 0, 0, 0, 200 }, { 0, 0, 40, 200 } }, { alRight, { 280, 0, 0, 200 }, { 260, 0, 40, 200 } },
        { alBottom, { 0, 100, 300, 50 }, { 0, 150, 300, 50 } }, // not empty: keeps its height
    };
    const TRect dock{ 0, 0, 40, 30 };
    for (const auto& c : cases) {
        TMyPanel* panel = NewPanel(form.get(), c.before);
        panel->SetAlign(c.align);
        panel->SetAutoSize(true);
        panel->Perform(CM_DOCKCLIENT, 0, reinterpret_cast<intptr_t>(&dock));
        EXPECT_EQ(panel->geometry(), c.after) << int(c.align);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(panel->CanAutoSize(width, height));
        delete panel;
    }
}

// A double click as the system delivers it: press, release, press with
// Qt's double-click event, release, 50 ms apart.
void DoubleClick(QWidget* W, QPoint At)
{
    const QEvent::Type steps[] = { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease };
    quint64 time = QTest::lastMouseTimestamp + 1000;
    for (QEvent::Type type : steps) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, At, W->mapToGlobal(At), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
            Qt::NoModifier);
        time += type == QEvent::MouseButtonDblClick ? 0 : 50;
        event.setTimestamp(time);
        QApplication::sendEvent(W, &event);
    }
    QTest::lastMouseTimestamp = static_cast<int>(time + 1000);
}

struct TClickCounts {
    int Clicks = 0;
    int DoubleClicks = 0;
    void Click(TObject*) { ++Clicks; }
    void DblClick(TObject*) { ++DoubleClicks; }
};

TEST(Panels, TakeClicksAndDoubleClicksAsTheyAre)
{
    // The library's panel clicks at every release of a series; the grid
    // panel, the platform's, clicks at a single press's release only.
    const struct {
        const char* Name;
        std::function<TControl*(TComponent*)> Create;
        int ClicksOfADoubleClick;
    } panels[] = {
        { "panel", [](TComponent* Owner) { return new TMyPanel(Owner); }, 2 },
        { "grid panel", [](TComponent* Owner) { return new TMyGridPanel(Owner); }, 1 },
    };
    auto form = ShownForm(200, 100);
    for (const auto& p : panels) {
        TControl* panel = p.Create(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 120, 60);
        TClickCounts counts;
        panel->OnClick = TNotifyEvent(&counts, &TClickCounts::Click);
        panel->OnDblClick = TNotifyEvent(&counts, &TClickCounts::DblClick);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        EXPECT_EQ(counts.Clicks, 1) << p.Name;
        EXPECT_EQ(counts.DoubleClicks, 0) << p.Name;
        DoubleClick(panel, QPoint(30, 30));
        EXPECT_EQ(counts.DoubleClicks, 1) << p.Name;
        EXPECT_EQ(counts.Clicks, 1 + p.ClicksOfADoubleClick) << p.Name;
        delete panel;
    }
}

} // namespace
