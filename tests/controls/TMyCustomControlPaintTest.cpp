#include "ControlFixture.h"

#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TApplication.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace Vcl::Morvctrls;

namespace {

// A striped parent (yellow with red stripes at x = 0..4, 10..14, ...), a
// blue sibling below the target over its left part and a magenta one above
// it over its right part. The target (100 x 40 at 40, 20) draws nothing.
class TransparencyScene {
public:
    TransparencyScene() : form(ShownForm(220, 100))
    {
        parent = new TTestControl(form.get(), "parent", { 0, 0, 220, 100 }, Yellow);
        parent->Stripes = true;
        below = new TTestControl(parent, "below", { 20, 20, 40, 40 }, Blue);
        target = new TTestControl(parent, "target", { 40, 20, 100, 40 }, Green);
        above = new TTestControl(parent, "above", { 120, 20, 40, 40 }, Magenta);
    }

    // The target printed alone: its own background at its level.
    QImage Printed() const
    {
        QImage image(target->Width(), target->Height(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        EXPECT_TRUE(target->PaintTo(&painter, 0, 0));
        return image;
    }

    std::unique_ptr<TForm> form;
    TTestControl* parent;
    TTestControl* below;
    TTestControl* target;
    TTestControl* above;
};

struct LevelCase {
    const char* name;
    bool transparent;
    bool parentBackground;
    int level;
    TColor underBelow; // target x 10: parent x 50, a red stripe
    TColor free;       // target x 50: parent x 90, a red stripe
    TColor freeGap;    // target x 55: parent x 95, between stripes
    TColor underAbove; // target x 90: parent x 130, a red stripe
};

void PrintTo(const LevelCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class TransparencyLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(TransparencyLevels, ShowWhatLiesBeneathAsTheLevelSays)
{
    const LevelCase& c = GetParam();
    TransparencyScene scene;
    scene.target->SetTransparent(c.transparent);
    scene.target->SetParentBackground(c.parentBackground);
    EXPECT_EQ(scene.target->GetTransparencyLevel(), c.level);

    const QImage printed = scene.Printed();
    EXPECT_EQ(PixelAt(printed, 10, 20), c.underBelow);
    EXPECT_EQ(PixelAt(printed, 50, 20), c.free);
    EXPECT_EQ(PixelAt(printed, 55, 20), c.freeGap);
    EXPECT_EQ(PixelAt(printed, 90, 20), c.underAbove);

    // On the screen the sibling above covers the target; elsewhere the
    // screen shows what printing shows.
    const QImage screen = scene.form->grab().toImage();
    EXPECT_EQ(PixelAt(screen, 50, 40), c.underBelow);
    EXPECT_EQ(PixelAt(screen, 90, 40), c.free);
    EXPECT_EQ(PixelAt(screen, 95, 40), c.freeGap);
    EXPECT_EQ(PixelAt(screen, 130, 40), Magenta);
}

INSTANTIATE_TEST_SUITE_P(ControlBase, TransparencyLevels,
    ::testing::Values(LevelCase{ "OwnBrush", false, false, 0, Green, Green, Green, Green },
        LevelCase{ "ParentBrush", true, false, 1, Yellow, Yellow, Yellow, Yellow },
        LevelCase{ "ParentPicture", false, true, 2, Red, Red, Yellow, Red },
        LevelCase{ "ParentPictureWithSiblingsBelow", true, true, 3, Blue, Red, Yellow, Red }));

// A chain of see-through controls, each 2 pixels inside the one before,
// over a striped one: on the screen each paints once, however deep it lies,
// and the innermost shows the stripes on the screen and in print alike.
TEST(ControlBase, NestedSeeThroughControlsPaintOnceEach)
{
    auto form = ShownForm(220, 100);
    auto* striped = new TTestControl(form.get(), "striped", { 0, 0, 220, 100 }, Yellow);
    striped->Stripes = true;
    std::vector<TTestControl*> chain;
    TWinControl* parent = striped;
    for (int i = 0; i < 12; ++i) {
        auto* control = new TTestControl(parent, QString(), { 2, 2, parent->Width() - 4, parent->Height() - 4 }, Green);
        control->SetParentBackground(true);
        chain.push_back(control);
        parent = control;
    }
    for (TTestControl* control : chain)
        control->Paints = 0;
    const QImage screen = form->grab().toImage();
    for (TTestControl* control : chain)
        EXPECT_EQ(control->Paints, 1);
    // Screen x 100..104 is a red stripe, x 105..109 a yellow gap.
    EXPECT_EQ(PixelAt(screen, 102, 50), Red);
    EXPECT_EQ(PixelAt(screen, 107, 50), Yellow);
    TTestControl* innermost = chain.back();
    QImage printed(innermost->Width(), innermost->Height(), QImage::Format_RGB32);
    printed.fill(Qt::black);
    QPainter painter(&printed);
    EXPECT_TRUE(innermost->PaintTo(&painter, 0, 0));
    EXPECT_EQ(PixelAt(printed, 102 - 24, 50 - 24), Red);
    EXPECT_EQ(PixelAt(printed, 107 - 24, 50 - 24), Yellow);
}

TEST(ControlBase, AWindowOfItsOwnIsOpaqueWhateverItsFlagsSay)
{
    TTestControl window(nullptr, "window", { 0, 0, 50, 30 }, Green);
    window.SetTransparent(true);
    window.SetParentBackground(true);
    EXPECT_EQ(window.GetTransparencyLevel(), 0);
}

TEST(ControlBase, ATransparentControlOverAParentThatCannotEraseShowsItsOwnBrush)
{
    TTestControl lonely(nullptr, "lonely", { 0, 0, 30, 20 }, Green);
    lonely.SetTransparent(true);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Not shown: only a print without the visibility check draws it.
    EXPECT_TRUE(lonely.PaintTo(&painter, 0, 0));
    EXPECT_EQ(PixelAt(image, 5, 5), Black);
    EXPECT_TRUE(TMyCustomControl::PrintControlTo(&lonely, &painter, 0, 0, PRF_CLIENT | PRF_ERASEBKGND, nullptr, false,
        nullptr));
    EXPECT_EQ(PixelAt(image, 5, 5), Green);
}

TEST(ControlBase, PrintingThroughAScaledPainterScalesTheControl)
{
    TransparencyScene scene;
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(2, 2);
    EXPECT_TRUE(scene.target->PaintTo(&painter, 0, 0));
    painter.end();
    EXPECT_EQ(PixelAt(image, 199, 79), Green);
    scene.target->SetParentBackground(true);
    image.fill(Qt::black);
    painter.begin(&image);
    painter.scale(2, 2);
    EXPECT_TRUE(scene.target->PaintTo(&painter, 0, 0));
    painter.end();
    // Parent x 90..94 is a red stripe: target x 50..54, image x 100..109.
    EXPECT_EQ(PixelAt(image, 104, 10), Red);
    EXPECT_EQ(PixelAt(image, 114, 10), Yellow);
}

TEST(ControlBase, APaintWithoutAnAreaToPaintPaintsNothing)
{
    TransparencyScene scene;
    const int paints = scene.target->Paints;
    // Outside a paint event there is no update region.
    EXPECT_EQ(scene.target->Perform(WM_PAINT, 0, 0), 1);
    EXPECT_EQ(scene.target->Paints, paints);

    TTestControl hidden(nullptr, "hidden", { 0, 0, 30, 20 }, Green);
    hidden.Invalidate();
    EXPECT_EQ(hidden.Perform(WM_PAINT, 0, 0), 1);
    EXPECT_EQ(hidden.Paints, 0);
}

TEST(ControlBase, OwnerDrawLeavesOnlyTheBackgroundAndOnPaint)
{
    TransparencyScene scene;
    scene.parent->SetOwnerDraw(true);
    QImage image(220, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_TRUE(TMyCustomControl::PrintControlTo(scene.parent, &painter, 0, 0, PRF_CLIENT | PRF_ERASEBKGND, nullptr,
        false, nullptr));
    EXPECT_EQ(PixelAt(image, 2, 2), Yellow);
}

TEST(ControlBase, ASingleBorderIsASunkenClientEdgeWithCtl3DAndALineWithout)
{
    auto form = ShownForm(100, 60);
    TTestControl framed(form.get(), "framed", { 10, 10, 40, 30 }, Green);
    framed.SetBorderStyle(bsSingle);
    EXPECT_EQ(framed.ClientRect(), (TRect{ 0, 0, 36, 26 }));
    QImage image = framed.grab().toImage();
    EXPECT_EQ(PixelAt(image, 0, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(image, 1, 5), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(PixelAt(image, 39, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(image, 2, 5), Green);

    framed.SetCtl3D(false);
    EXPECT_EQ(framed.ClientRect(), (TRect{ 0, 0, 38, 28 }));
    image = framed.grab().toImage();
    EXPECT_EQ(PixelAt(image, 0, 5), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelAt(image, 39, 5), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelAt(image, 1, 5), Green);
}

struct ExceptionCounter {
    int count = 0;
    QString message;
    void Handle(TObject*, Exception* E)
    {
        ++count;
        message = E->Message();
    }
};

struct ThrowingPaint {
    int calls = 0;
    void Paint(TObject*)
    {
        if (++calls == 1)
            throw EInvalidOperation(QStringLiteral("paint failed"));
    }
};

TEST(ControlBase, AnExceptionInOnPaintReachesTheApplicationAndTheNextPaintWorks)
{
    TransparencyScene scene;
    ExceptionCounter errors;
    const TExceptionEvent previous = Application->OnException;
    Application->OnException = TExceptionEvent(&errors, &ExceptionCounter::Handle);
    ThrowingPaint paint;
    scene.target->OnPaint = TNotifyEvent(&paint, &ThrowingPaint::Paint);

    scene.target->Invalidate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.count == 1; }, 30000));
    EXPECT_EQ(errors.message, QStringLiteral("paint failed"));
    EXPECT_FALSE(scene.target->Canvas()->HandleAllocated());
    EXPECT_EQ(scene.target->Canvas()->LockCount(), 0);

    scene.target->Invalidate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paint.calls >= 2; }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count, 1);
    Application->OnException = previous;
}

} // namespace
