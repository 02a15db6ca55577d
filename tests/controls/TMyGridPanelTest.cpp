// The platform's grid panel painted the library's way: what shows through
// it at each transparency level, owner drawing, and the font attributes it
// takes from its parent.
#include "controls/TMyGridPanel.h"
#include "ControlFixture.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPaintBox.h"

using namespace Vcl::Morvctrls;

namespace {

// Builds a panel without an owner, attaches it to Parent and only then sets its bounds. The tests
// create it last on a form, so it lies above the controls they made before it.
TMyGridPanel* NewGridPanel(TWinControl* Parent, const QRect& Bounds)
{
    auto* panel = new TMyGridPanel(nullptr);
    panel->SetParent(Parent);
    panel->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return panel;
}

// Each case gets a fresh form, so no state carries over. In the table the level is 2 for
// parentBackground plus 1 for transparent. The red sibling covers x and y 10..49, so (30, 30)
// tests the panel over it and (150, 50) over the bare form. Only level 3 shows the sibling: at
// level 2 both points are yellow.
TEST(TMyGridPanel, ShowsWhatLiesBeneathAsItsLevelSays)
{
    struct {
        bool parentBackground;
        bool transparent;
        int level;
        TColor overSibling; // where a red sibling lies below the panel
        TColor overForm;
    } cases[] = {
        { false, false, 0, ColorToRGB(clBtnFace), ColorToRGB(clBtnFace) },
        { false, true, 1, Yellow, Yellow },
        { true, false, 2, Yellow, Yellow },
        { true, true, 3, Red, Yellow },
    };
    for (const auto& c : cases) {
        auto form = ShownForm(200, 100);
        form->SetColor(Yellow);
        new TTestControl(form.get(), QStringLiteral("below"), { 10, 10, 40, 40 }, Red);
        TMyGridPanel* panel = NewGridPanel(form.get(), { 0, 0, 200, 100 });
        panel->SetBevelOuter(bvNone);
        panel->SetParentBackground(c.parentBackground);
        panel->SetTransparent(c.transparent);
        EXPECT_EQ(panel->GetTransparencyLevel(), c.level);
        const QImage shot = form->grab().toImage();
        EXPECT_EQ(PixelAt(shot, 30, 30), c.overSibling) << c.level;
        EXPECT_EQ(PixelAt(shot, 150, 50), c.overForm) << c.level;
    }
}

// An OnPaint handler that fills the whole box in the box's own coordinates. With the box at (100,
// 10) and 40 x 40 in size, form pixels 100..139 by 10..49 turn red, and (120, 30) lies among them.
struct TRedFill {
    TPaintBox* Box;
    void Paint(TObject*)
    {
        Box->Canvas()->Brush()->SetColor(Red);
        Box->Canvas()->FillRect({ 0, 0, Box->Width(), Box->Height() });
    }
};

// Labels and paint boxes are drawn on their parent: the parent's picture
// that a see-through panel shows holds them.
TEST(TMyGridPanel, ShowsTheLabelsAndPaintBoxesOfItsParentsPicture)
{
    // With ParentBackground set, the two passes are levels 2 and 3. Both must show label and box,
    // whereas a windowed sibling appears at level 3 only.
    for (bool transparent : { false, true }) {
        auto form = ShownForm(200, 100);
        form->SetColor(Yellow);
        auto* label = new TLabel(form.get());
        label->SetParent(form.get());
        label->SetBounds(10, 10, 60, 20);
        label->Font()->SetHeight(-16);
        label->SetCaption(QStringLiteral("WWWWWW"));
        auto* box = new TPaintBox(form.get());
        box->SetParent(form.get());
        box->SetBounds(100, 10, 40, 40);
        TRedFill fill{ box };
        box->OnPaint = TNotifyEvent(&fill, &TRedFill::Paint);
        TMyGridPanel* panel = NewGridPanel(form.get(), { 0, 0, 200, 100 });
        panel->SetBevelOuter(bvNone);
        panel->SetParentBackground(true);
        panel->SetTransparent(transparent);
        const QImage shot = form->grab().toImage();
        EXPECT_EQ(PixelAt(shot, 120, 30), Red) << transparent;
        // Counts dark pixels inside the label's 60 x 20 bounds instead of testing one, because the
        // exact place of the glyphs depends on the font. Pure yellow has a gray value of 215, far
        // above the limit of 0x60, so the background adds nothing.
        int dark = 0;
        for (int x = 10; x < 70; ++x)
            for (int y = 10; y < 30; ++y)
                dark += qGray(shot.pixel(x, y)) < 0x60;
        EXPECT_GT(dark, 20) << transparent << ": the label's text shows";
    }
}

// The pixel (0, 50) lies on the panel's left edge, where the lowered bevel draws its shadow. The
// handler only counts and draws nothing, so a shadow there comes from the panel itself, and its
// absence in owner drawing shows that the bevel was left out.
TEST(TMyGridPanel, OwnerDrawnPanelLeavesItsBevelsToOnPaint)
{
    auto form = ShownForm(200, 100);
    TMyGridPanel* panel = NewGridPanel(form.get(), { 0, 0, 200, 100 });
    panel->SetBevelOuter(bvLowered);
    struct Painter {
        int paints = 0;
        void Paint(TObject*) { ++paints; }
    } painter;
    panel->OnPaint = TNotifyEvent(&painter, &Painter::Paint);
    EXPECT_EQ(PixelAt(form->grab().toImage(), 0, 50), ColorToRGB(clBtnShadow));
    EXPECT_GT(painter.paints, 0);
    panel->SetOwnerDraw(true);
    // Starting again from zero makes the last check count only paints done in owner-draw mode.
    painter.paints = 0;
    EXPECT_EQ(PixelAt(form->grab().toImage(), 0, 50), White);
    EXPECT_GT(painter.paints, 0);
}

TEST(TMyGridPanel, TakesOnlyTheChosenFontAttributesFromItsParent)
{
    auto form = ShownForm(200, 100);
    TMyGridPanel* panel = NewGridPanel(form.get(), { 0, 0, 200, 100 });
    panel->SetParentFont(false);
    // Taken before the form's font changes. The form then gets this height minus 9, which differs
    // from it whatever the default is, so an unchanged panel height proves that the height was not
    // inherited.
    const int height = panel->Font()->Height();
    panel->SetFontInheritance({ atFontName, atFontColor });
    form->Font()->SetHeight(height - 9);
    form->Font()->SetColor(Red);
    EXPECT_EQ(panel->Font()->Height(), height);
    EXPECT_EQ(panel->Font()->Color(), Red);
    // Taking over single attributes must not switch ParentFont back on.
    EXPECT_FALSE(panel->ParentFont());
}

} // namespace
