// The switch panel's pictures: the RGB panel composed from its layers by the
// panel's integer colour rules, the part of the large picture under a
// point, and the status picture that redraws only when something changed
// and answers a click on its button with a fuel switch.
#include "controller/TSterownik.h"
#include "mainwindow/SwitchPanelCompositing.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelComposer.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/SimEngine.h"

#include <QTest>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Checks the switch panel's pictures against a second calculation of the same colours. Normalised
// turns an LED's RGB value into a full-strength colour N and an intensity I, both from 0 to 255;
// Blend lays one such part over the picture, and Expected chains five of them over the base layer.
// The composer's result must equal that picture exactly, so the integer divisions and their order
// matter. The remaining tests take the composer or the stored classic pictures as their reference
// and check the hit test, the repainting of the status area and the clicks on it.
struct TExpectedColour {
    std::array<std::int64_t, 3> N;
    std::int64_t I;
};

// One layer's colour as the panel's rules give it, written out apart from
// the program's code.
TExpectedColour Normalised(int R, int G, int B)
{
    // Blue stronger than green lifts green by three eighths of the gap, rounded down: for (0, 0,
    // 255) that is 255 * 3 / 8 = 95.
    if (B > G)
        G += (B - G) * 3 / 8;
    const int m = std::max({ R, G, B });
    // Black has no strongest channel to scale by, so it is answered before the divisions by m.
    if (m == 0)
        return { { 0, 0, 0 }, 0 };
    // The strongest channel is scaled to 255 and the brightness moves into the intensity, on a
    // curve that lifts dim colours. For red 40: 215 * 215 / 255 = 181, and 255 - 181 = 74.
    return { { R * 255 / m, G * 255 / m, B * 255 / m }, 255 - (255 - m) * (255 - m) / 255 };
}

// The picture after one layer: every pixel from the formula.
QImage Blend(const QImage& Below, const QImage& Mask, const QImage* Marks, std::uint32_t Mark, TExpectedColour C)
{
    QImage out = Below;
    // A black part leaves the picture alone, its mark included; without this return the mark would
    // still be blended in below.
    if (C.I == 0)
        return out;
    // The mark's colour holds red in the lowest byte, then green and blue, with the opacity in the
    // highest byte.
    const std::int64_t h[3] = { Mark & 0xFF, Mark >> 8 & 0xFF, Mark >> 16 & 0xFF };
    const std::int64_t alpha = Mark >> 24;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb d = Below.pixel(x, y);
            // The product reaches at most 255 * 255 = 65025, short of 65536, so a fully lit pixel
            // keeps 511 parts of the picture below. Full green over black therefore gives 253 and
            // not 255.
            const std::int64_t o = qRed(Mask.pixel(x, y)) * C.I;
            const std::int64_t hm = Marks ? qRed(Marks->pixel(x, y)) : 0;
            // The mark gets its share of what the light leaves over, so the three weights add up
            // to 65536 and none is negative. The product can reach 255 * 65536 * 255, about 4.26
            // billion, which needs the 64-bit type.
            const std::int64_t weight = hm * (65536 - o) * alpha / 65536;
            const std::int64_t t = 65536 - o - weight;
            const std::int64_t dc[3] = { qRed(d), qGreen(d), qBlue(d) };
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>((dc[k] * t + h[k] * weight + C.N[k] * o) / 65536);
            out.setPixel(x, y, qRgba(c[0], c[1], c[2], qAlpha(d)));
        }
    return out;
}

QImage Layer(const TSwitchPanelLayers& Set, int Index)
{
    // One common format lets whole images be compared and pixels be set without a palette or
    // premultiplied alpha changing the values.
    return Set[static_cast<std::size_t>(Index)]->Image().convertToFormat(QImage::Format_ARGB32);
}

class SwitchPanelPicture : public SwitchPanelFixture {
protected:
    const TSwitchPanelLayers& Small() { return Gui->SwitchPanelImages().Pictures(); }
    const TSwitchPanelLayers& Large() { return Gui->SwitchPanelLedImages().Pictures(); }
    TSwitchPanelStatus& Status() { return Gui->SwitchPanelViews().Status(); }
    static QImage Render(const TSwitchPanelLayers& Set, const TSwitchPanelHighlights* Marks, const std::uint8_t* Block,
        int Level, int State)
    {
        // A new composer for every call keeps one picture from depending on the one before.
        return TSwitchPanelComposer(Set).Render(Marks, Block, Level, State);
    }

    // Classic picture 5000 + Index.
    static QImage Classic(int Index)
    {
        // As the tests use them, indexes 0 and 1 are the fuel lamps of the two states, 2 + level
        // is the first kind's level picture and 10 + level the round panel's.
        TPngImage picture;
        picture.LoadFromStream(RcData::Load(5000 + Index).value());
        return picture.Image();
    }

    // The expected picture from the layers and each part's colour.
    QImage Expected(const TSwitchPanelLayers& Set, const std::array<TExpectedColour, 5>& Colours,
        const TSwitchPanelHighlights* Marks = nullptr)
    {
        // Layer 0 is the base, layers 1 to 5 are the masks of the button and LEDs 1 to 4, and
        // layers 6 to 10 are their marks. A set without mark layers is drawn unmarked even when
        // marks are passed.
        QImage picture = Layer(Set, 0);
        for (int i = 1; i <= 5; ++i) {
            const bool marked = Marks && Set.size() > 10;
            const QImage mark = marked ? Layer(Set, i + 5) : QImage();
            picture = Blend(picture, Layer(Set, i), marked ? &mark : nullptr, marked ? (*Marks)[i - 1] : 0,
                Colours[static_cast<std::size_t>(i - 1)]);
        }
        return picture;
    }
};

TEST_F(SwitchPanelPicture, TheCompositeFollowsThePanelsColourRulesPixelForPixel)
{
    std::array<std::uint8_t, 229> block{};
    // Since 37 is odd, the 66 bytes all differ, so a colour read from a wrong offset does not go
    // unnoticed. Byte 24, for example, is 899 modulo 256 = 131.
    for (std::size_t i = 0; i < 66; ++i)
        block[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Level 3's LED 2 black: that LED keeps the base picture.
    block[2 * 12 + 3] = block[2 * 12 + 4] = block[2 * 12 + 5] = 0;
    // Each level has a row of 12 bytes, three for each of the four LEDs, so level 3 starts at 24
    // and level 5 at 48. The button's colours follow at 60 for petrol and 63 for gas.
    const auto rgb = [&block](int At) { return Normalised(block[At], block[At + 1], block[At + 2]); };
    const TExpectedColour off{};
    const TExpectedColour green = Normalised(0, 255, 0), red = Normalised(255, 0, 0);
    struct Case {
        const char* name;
        const std::uint8_t* block;
        int level, state;
        std::array<TExpectedColour, 5> colours;
    };
    // Without a block the standard colours apply: on gas the button is green and level 3 lights
    // two LEDs, while level 1 lights LED 1 red. With a block the whole row of the level is drawn.
    const Case cases[] = {
        { "standard colours, reserve on petrol", nullptr, 1, 0, { off, red, off, off, off } },
        { "standard colours, two LEDs on gas", nullptr, 3, 1, { green, green, green, off, off } },
        { "standard colours, nothing lit", nullptr, 0, 1, { green, off, off, off, off } },
        { "a block, level 3 on gas", block.data(), 3, 1, { rgb(63), rgb(24), off, rgb(30), rgb(33) } },
        { "a block, level 5 on petrol", block.data(), 5, 0, { rgb(60), rgb(48), rgb(51), rgb(54), rgb(57) } },
    };
    for (const Case& c : cases) {
        const QImage picture = Render(Small(), nullptr, c.block, c.level, c.state);
        EXPECT_TRUE(picture == Expected(Small(), c.colours)) << c.name;
    }

    // The large preview with LED 2 marked.
    TSwitchPanelHighlights marks{ 0, 0, SwitchPanelMarkColour, 0, 0 };
    // The parts with mark 0 have no opacity, so their weight is 0 and they come out as in an
    // unmarked picture.
    const QImage marked = Render(Large(), &marks, block.data(), 5, 1);
    EXPECT_TRUE(marked == Expected(Large(), { rgb(63), rgb(48), rgb(51), rgb(54), rgb(57) }, &marks));
    EXPECT_NE(marked, Render(Large(), nullptr, block.data(), 5, 1)) << "the mark shows";
}

TEST_F(SwitchPanelPicture, ColoursTakeTheirGreenCorrectionAndIntensity)
{
    // Pure blue is drawn as (0, 95, 255) at full intensity, a dim red as
    // full red at intensity 74; black adds nothing.
    struct Case {
        const char* name;
        int r, g, b;
        TExpectedColour colour;
    };
    const Case cases[] = {
        { "pure blue", 0, 0, 255, { { 0, 95, 255 }, 255 } },
        { "dim red", 40, 0, 0, { { 255, 0, 0 }, 74 } },
        { "black", 0, 0, 0, { { 0, 0, 0 }, 0 } },
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 229> block{};
        // Offset 48 is LED 1 at level 5. The button's bytes stay zero, so this LED is the one part
        // that is drawn.
        block[4 * 12] = static_cast<std::uint8_t>(c.r);
        block[4 * 12 + 1] = static_cast<std::uint8_t>(c.g);
        block[4 * 12 + 2] = static_cast<std::uint8_t>(c.b);
        const QImage picture = Render(Small(), nullptr, block.data(), 5, 0);
        // The array's three missing entries are filled with zeros, which makes LEDs 2 to 4 dark.
        const std::array<TExpectedColour, 5> colours{ TExpectedColour{}, c.colour };
        EXPECT_TRUE(picture == Expected(Small(), colours)) << c.name;
    }
    // A block of zeros is not the same as no block: it makes every part black, where a null
    // pointer would bring in the standard colours.
    std::array<std::uint8_t, 229> black{};
    EXPECT_EQ(Render(Small(), nullptr, black.data(), 5, 0), Layer(Small(), 0))
        << "black LEDs and a black button leave the base picture as it is";
}

TEST_F(SwitchPanelPicture, TheHitTestFindsTheButtonAndTheLeds)
{
    // The vertical fraction comes first and the horizontal one second, both measured from the
    // upper left corner.
    EXPECT_EQ(SwitchPictureHitTest(Large(), 0.5, 0.5), 0);
    EXPECT_EQ(SwitchPictureHitTest(Large(), 0.02, 0.02), -1) << "a corner of the body";
    EXPECT_EQ(SwitchPictureHitTest(Large(), 1.2, 0.5), -1) << "below the picture";
    EXPECT_EQ(SwitchPictureHitTest(Large(), -0.1, 1.1), -1) << "outside to the right";
    // LEDs 1 to 4 on the lower arc, left to right.
    const double angles[] = { 155, 118, 62, 25 };
    // The sine goes into the vertical fraction and the cosine into the horizontal one. LED 1 at
    // 155 degrees lies at about 0.66 down and 0.16 across, LED 4 at 25 degrees at about 0.84
    // across.
    for (int led = 0; led < 4; ++led) {
        const double a = angles[led] * std::numbers::pi / 180;
        EXPECT_EQ(SwitchPictureHitTest(Large(), 0.5 + std::sin(a) * 0.38, 0.5 + std::cos(a) * 0.38), led + 1);
    }
}

TEST_F(SwitchPanelPicture, TheRgbPictureShowsDarkBeforeTheFirstLiveFrame)
{
    Status().Show(true, false);
    const TGraphic* shown = Status().imgCentralka3->Picture().Graphic();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Image(), Render(Small(), nullptr, nullptr, 0, 0));
}

TEST_F(SwitchPanelPicture, TheStatusPictureRedrawsOnlyWhatChanged)
{
    Gui->show();
    Status().Show(true, false);
    TImage* picture = Status().imgCentralka3;
    // A hidden control receives no paint events, so the counter would stay at 0 whatever the
    // status area did.
    picture->SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    for (std::size_t i = 0; i < 66; ++i)
        Model().SwitchPanel().Settings[i] = static_cast<std::uint8_t>(i * 37 + 11);
    PaintCounter paints(picture);
    TSwitchPanelRecord rgb{ 1, { 81, 81, 23, 24, 34, 34 }, { 1, 0 } };
    // Paint takes the state before the level, while Render takes the level before the state: this
    // is state 1 at level 3.
    Status().Paint(rgb, 1, 3);
    const TGraphic* drawn = picture->Picture().Graphic();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Image(), Render(Small(), nullptr, Model().SwitchPanel().Settings.data(), 3, 1))
        << "a panel on the settings block draws its colours";
    // Painting is only scheduled by the call and happens in the event loop, so the test has to
    // wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }, 30000));
    const QImage shown = picture->grab().toImage();
    // Grabbing paints too: the counting starts after it.
    paints.Count = 0;
    Status().Paint(rgb, 1, 3);
    // A repaint that was wrongly scheduled is carried out here, before the count is read;
    // otherwise the check would pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count, 0) << "nothing changed, nothing painted";

    // Level 7 and state 3 count as 5 and 1 and share their key.
    Status().Paint(rgb, 1, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }, 30000));
    const QImage five = picture->grab().toImage();
    EXPECT_NE(five, shown);
    // The key stands for what is drawn, so equal keys for (1, 5) and (3, 7) show that the values
    // are limited before they are compared.
    const int key = Status().Key();
    paints.Count = 0;
    Status().Paint(rgb, 3, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(Status().Key(), key);
    EXPECT_EQ(paints.Count, 0);
    EXPECT_EQ(picture->grab().toImage(), five);

    // The RGB panel of variant 5 goes to the second picture.
    TSwitchPanelRecord variant = rgb;
    variant.Words[1] = 5;
    Status().Paint(variant, 0, 2);
    ASSERT_NE(Status().imgCentralka2->Picture().Graphic(), nullptr);
    EXPECT_EQ(Status().imgCentralka2->Picture().Graphic()->Width(), 96);
}

TEST_F(SwitchPanelPicture, AClassicPictureCarriesItsFuelLamp)
{
    const TSwitchPanelRecord wide{ 0, { 110, 91, 67, 44, 34, 34 }, { 0xFFFF, 0xFFFF } };
    for (int state = 0; state < 2; ++state) {
        // Draw takes the level before the state, the other way round from Paint. Level 4 is fixed
        // here and the state selects the lamp.
        Status().Draw(Status().imgCentralka1, wide, 4, state);
        const QImage& picture = Status().imgCentralka1->Picture().Graphic()->Image();
        ASSERT_EQ(picture.size(), QSize(104, 82));
        const QImage lamp = Classic(state);
        // The lamp's middle, opaque, lands at (14, 48) + its own middle.
        EXPECT_EQ(picture.pixel(14 + 13, 48 + 24), lamp.pixel(13, 24)) << state;
        // This point lies clear of the lamp, so the level picture must show through unchanged.
        EXPECT_EQ(picture.pixel(90, 20), Classic(2 + 4).pixel(90, 20)) << "the level picture below";
    }
}

class SwitchPanelPictureOnLine : public SwitchPanelPicture {
protected:
    void SetUp() override
    {
        SwitchPanelPicture::SetUp();
        // A failed assertion in here counts as a fatal failure of SetUp, and the test framework
        // then leaves out the test's body.
        Connect();
    }
    int FuelSwitches() { return Sim.Memory().CommandsOf(1); }
};

TEST_F(SwitchPanelPictureOnLine, AClickOnTheRgbButtonSwitchesFuelAndBesideItOpensTheSettings)
{
    Gui->show();
    Status().Show(true, false);
    TImage* picture = Status().imgCentralka3;
    picture->SetVisible(true);
    Status().Paint({ 1, { 81, 81, 23, 24, 34, 34 }, { 1, 0 } }, 0, 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    const QPoint centre(picture->Width() / 2, picture->Height() / 2);
    // The pointer has to move first, because the cursor's shape follows from where it is over the
    // picture.
    QTest::mouseMove(picture, centre);
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    const int before = FuelSwitches();
    QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FuelSwitches() == before + 1; }, 30000));

    // Forty pixels above the middle is outside the button but still on the picture, where a click
    // has another meaning.
    const QPoint beside(centre.x(), centre.y() - 40);
    QTest::mouseMove(picture, beside);
    EXPECT_NE(picture->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(picture, Qt::LeftButton, {}, beside);
    EXPECT_TRUE(Gui->SwitchPanelViews().GasLevel().SettingsShown()) << "the panel's settings opened";
    // The count is read again after the second click: opening the settings must not switch the
    // fuel as well.
    EXPECT_EQ(FuelSwitches(), before + 1);
}

TEST_F(SwitchPanelPictureOnLine, LiveFramesPaintThePictureOnlyWhenTheEngineChangesIt)
{
    SimEngine engine;
    Sim.SetEngine(&engine);
    // Frames are counted by the simulated engine's cycles, from the moment of the call, so the
    // waiting does not depend on the machine's speed.
    const auto LiveFrames = [&engine](int Count) {
        const int until = engine.Cycle() + Count;
        return QTest::qWaitFor([&] { return engine.Cycle() >= until; }, 30000);
    };
    Gui->show();
    Status().Show(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // A classic panel: the first picture for kind 0, the second for kind 1.
    const TSwitchPanelRecord& record = Model().GetSwitchPanelRecord();
    ASSERT_EQ(record.Words[0], 0xFFFF) << "no digital panel";
    // Both kinds are accepted, and the control and the base index of the level pictures are chosen
    // together so that they match.
    TImage* picture = record.Kind == 0 ? Status().imgCentralka1 : Status().imgCentralka2;
    ASSERT_TRUE(picture->isVisible());
    const int levels = record.Kind == 0 ? 2 : 10;
    // The first frames may still paint the starting state, so the picture used for comparison is
    // taken after them.
    ASSERT_TRUE(LiveFrames(2));
    QCoreApplication::processEvents();

    const QImage before = picture->grab().toImage();
    PaintCounter paints(picture);
    ASSERT_TRUE(LiveFrames(4));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count, 0) << "frames that change nothing paint nothing";

    // Three level LEDs lit: the next frames paint the level's picture.
    engine.State.SwitchDisplay = 1 << 3;
    // Three lit LEDs are shown by the picture of level 4, as level 1 stands for none of them; the
    // reference below is therefore levels + 4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Count > 0; }, 30000));
    const QImage after = picture->grab().toImage();
    EXPECT_NE(after, before);
    // The picture may be placed inside its control with an offset. Points of the picture need Left
    // and Top added before they are looked up in a grabbed image.
    const TRect shown = picture->DestRect();
    // A point of a lit LED: opaque, unlit at level 0, right of the lamp.
    const QImage lit = Classic(levels + 4), unlit = Classic(levels);
    // The column -1 means that no point is found yet, and both loops stop at the first match. An
    // opaque point is needed because a transparent one would mix with the background when grabbed.
    QPoint led(-1, -1);
    for (int y = 0; y < lit.height() && led.x() < 0; ++y)
        for (int x = 45; x < lit.width() && led.x() < 0; ++x)
            if (qAlpha(lit.pixel(x, y)) == 255 && lit.pixel(x, y) != unlit.pixel(x, y))
                led = QPoint(x, y);
    ASSERT_GE(led.x(), 0);
    // Three checks belong together: the graphic holds the lit point, the screen shows it, and the
    // screen did not show it before.
    EXPECT_EQ(picture->Picture().Graphic()->Image().pixel(led), lit.pixel(led));
    EXPECT_EQ(after.pixel(led + QPoint(shown.Left, shown.Top)), lit.pixel(led));
    EXPECT_NE(before.pixel(led + QPoint(shown.Left, shown.Top)), lit.pixel(led));
    // The count is taken after the grab above, which paints too, so a further frame with the same
    // level has to leave it unchanged.
    const int painted = paints.Count;
    ASSERT_TRUE(LiveFrames(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count, painted);
}

} // namespace
