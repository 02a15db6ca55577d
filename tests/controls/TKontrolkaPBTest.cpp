// The live-value and injection-time panels: fonts fitted to the width, the
// trace-colour bar's column, the value text, the name's state and the
// injector's check box.
#include "controls/TKontrolkaPB.h"
#include "ControlFixture.h"
#include "controls/TKontrolkaCW.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPaintBox.h"

#include <QFontMetrics>

using namespace Vcl::Morvctrls;

namespace {

class KontrolkaPBTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form = ShownForm(400, 200);
    TKontrolkaPB* panel = nullptr;

    void SetUp() override
    {
        panel = new TKontrolkaPB(form.get(), 50, 50);
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 200, 24);
    }
    // Reads the width set for the grid's first column, not a drawn one, so it can be checked
    // without waiting for a layout. It is 0 when the bar has no column.
    int BarColumn() const { return static_cast<int>(panel->Grid()->ColumnCollection()->Items(0)->Value()); }
};

TEST_F(KontrolkaPBTest, RowsArePartedByAnEtchedLineAlongTheirBottom)
{
    // A green form keeps the background apart from the shadow and highlight colours, so a match
    // can only be the drawn line.
    form->SetColor(0x40C040);
    const QImage shot = panel->grab().toImage();
    for (int x : { 0, 100, 199 }) {
        EXPECT_EQ(PixelAt(shot, x, 22), ColorToRGB(clBtnShadow)) << x;
        EXPECT_EQ(PixelAt(shot, x, 23), ColorToRGB(clBtnHighlight)) << x;
        EXPECT_NE(PixelAt(shot, x, 21), ColorToRGB(clBtnShadow)) << x << ": the line lies under the row only";
    }
    // The row is 24 high and the line takes rows 22 and 23. QRect::bottom() is the last row
    // inside, so 21 means a grid 22 pixels high.
    EXPECT_EQ(panel->Grid()->geometry().bottom(), 21) << "the row's client area ends above the line";
}

TEST_F(KontrolkaPBTest, FitsBothFontsToTheWidth)
{
    struct Case {
        bool bar;
        int width;
        int fontHeight;
        // At a width of 260 the bar's column costs the fonts two pixels, 17 against 15. The last
        // two cases show the limits: a width of 0 still gives 10, and 10000 stops at 27 with the
        // panel at the 30 passed in.
        int panelHeight;
    } cases[] = { { false, 260, 17, 23 }, { true, 260, 15, 23 }, { false, 168, 10, 15 }, { true, 100, 10, 13 },
        { false, 0, 10, 13 }, { false, 10000, 27, 30 } };
    for (const Case& c : cases) {
        // The bar is set before fitting because its column takes width from the texts. One panel
        // serves all the cases, so each fit must also undo the one before.
        panel->SetBarVisible(c.bar, c.bar);
        EXPECT_EQ(panel->FitFontsToWidth(30, c.width), c.panelHeight) << c.width;
        EXPECT_EQ(panel->NamePanel()->Font()->Height(), c.fontHeight) << c.width;
        EXPECT_EQ(panel->ValuePanel()->Font()->Height(), c.fontHeight) << c.width;
    }
}

TEST_F(KontrolkaPBTest, TheBarIsCentredInAColumnAsWideAsTheNameFont)
{
    // The font height is set first, since the column takes its 15 pixels from it.
    panel->NamePanel()->Font()->SetHeight(15);
    panel->SetBarVisible(true, true);
    EXPECT_EQ(BarColumn(), 15);
    EXPECT_TRUE(panel->Bar()->isVisible());
    const TMargins* margins = panel->Bar()->Margins();
    // The margins leave a square: 15 - 1 - 1 = 13 across, and 22 - 4 - 5 = 13 down, 22 being the
    // row's height above its bottom line.
    EXPECT_EQ(QMargins(margins->Left(), margins->Top(), margins->Right(), margins->Bottom()), QMargins(1, 4, 1, 5));
    EXPECT_EQ(panel->Bar()->geometry(), QRect(1, 4, 13, 13)); // above the row's bottom line
    EXPECT_EQ(panel->NamePanel()->x(), 15);

    panel->SetBarVisible(true, false); // the column stays, the bar hides
    EXPECT_EQ(BarColumn(), 15);
    EXPECT_FALSE(panel->Bar()->isVisible());
    // Asking for the bar without its column shows nothing: the column closes to 0 and the name
    // moves back to the left edge.
    panel->SetBarVisible(false, true);
    EXPECT_EQ(BarColumn(), 0);
    EXPECT_FALSE(panel->Bar()->isVisible());
    EXPECT_EQ(panel->NamePanel()->x(), 0);
}

TEST_F(KontrolkaPBTest, WritesAChangedValueTextOnly)
{
    int textChanges = 0;
    struct TCounter {
        int* count;
        // The counter passes each message on to the procedure it replaced, so the panel goes on
        // working while it is watched.
        TWndMethod previous;
        void Proc(TMessage& Message)
        {
            *count += Message.Msg == CM_TEXTCHANGED;
            previous(Message);
        }
    } counter{ &textChanges, panel->ValuePanel()->WindowProc };
    panel->ValuePanel()->WindowProc = TWndMethod(&counter, &TCounter::Proc);
    panel->SetValueText(QStringLiteral("12.5"));
    panel->SetValueText(QStringLiteral("12.5"));
    // The panel appends a space to the text. The second, equal text must still be recognised as
    // unchanged, so just one text message is counted.
    EXPECT_EQ(panel->ValuePanel()->Caption(), QStringLiteral("12.5 "));
    EXPECT_EQ(textChanges, 1);
    // The counter ends with this test body while the panel lives on in the fixture. Without this
    // line a later message to the panel would call a dead object.
    panel->ValuePanel()->WindowProc = counter.previous;
}

// A value wider than its column widens the column rather than losing its
// first digits on the left, also when the fonts grow after it was written;
// a short one leaves the column as it was.
TEST(KontrolkaPBValueTest, AValueIsShownWhole)
{
    const std::unique_ptr<TForm> form = ShownForm(400, 100);
    struct Case {
        const char* text;
        int writtenAtLimit;
        bool widened;
    } cases[] = { { "12", 30, false }, { "800 об/мин", 30, true }, { "800 об/мин", 13, true } };
    // The third case writes the value in small fonts and then enlarges them. The column has to be
    // measured again by FitFonts, as the width found when the text was written no longer suffices.
    for (const Case& c : cases) {
        auto* panel = new TKontrolkaPB(form.get(), 1, 0.55);
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 232, 24);
        panel->ValuePanel()->SetColor(clWhite);
        panel->FitFonts(30);
        QCoreApplication::processEvents();
        // Measured before a value is written, at the same limit of 30 used for the final
        // comparison, so a difference can only come from the text.
        const int share = panel->ValuePanel()->Width();
        panel->FitFonts(c.writtenAtLimit);
        panel->SetValueText(QString::fromUtf8(c.text));
        panel->FitFonts(30);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->ValuePanel()->Width() > share, c.widened) << c.text << " at " << c.writtenAtLimit;
        const QImage shot = panel->ValuePanel()->grab().toImage();
        // Three columns of plain white at the left edge show that the text begins further right. A
        // value cut off there would leave ink in them.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(PixelAt(shot, x, y), clWhite)
                    << c.text << " at " << c.writtenAtLimit << ": ink at the value's left edge, " << x << "," << y;
        // The next case puts its panel at the same place on the same form, so this one has to go
        // first.
        delete panel;
    }
}

// A column widened for a value in large fonts gives the name its room back
// once the fonts are fitted smaller, and still shows the value whole.
TEST(KontrolkaPBValueTest, SmallerFontsGiveTheNameBackTheRoomALargerValueTook)
{
    const std::unique_ptr<TForm> form = ShownForm(400, 100);
    auto* panel = new TKontrolkaPB(form.get(), 1, 0.55);
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 232, 24);
    panel->FitFonts(30);
    panel->SetValueText(QStringLiteral("-128 °C"));
    const int large = panel->ValuePanel()->Width();
    panel->FitFonts(13);
    QCoreApplication::processEvents();
    EXPECT_LT(panel->ValuePanel()->Width(), large);
    // While the value was large the name had at most 232 - large, so a greater width proves the
    // room was handed back and not left empty.
    EXPECT_GT(panel->NamePanel()->Width(), 232 - large);
    const QFontMetrics metrics(panel->ValuePanel()->Font()->ToQFont());
    // The caption is measured with the space SetValueText appended, so that space has to fit too.
    EXPECT_LE(metrics.horizontalAdvance(panel->ValuePanel()->Caption()), panel->ValuePanel()->Width());
}

TEST_F(KontrolkaPBTest, TheNameShowsItsStateAndHint)
{
    struct Case {
        bool crossedOut, marked;
        TColor color;
        // Crossing out wins over marking for the colour, red instead of MarkedColor, while the
        // bold of marking stays. The plain case comes last to prove that both earlier styles are
        // taken off again.
        TFontStyles style;
    } cases[] = { { true, true, 0x0000FF, TFontStyles{ fsBold, fsStrikeOut } },
        { false, true, TKontrolkaPB::MarkedColor, TFontStyles{ fsBold } }, { false, false, 0, TFontStyles{} } };
    for (const Case& c : cases) {
        panel->SetNameState(c.crossedOut, c.marked);
        EXPECT_EQ(panel->NamePanel()->Font()->Color(), c.color);
        EXPECT_EQ(panel->NamePanel()->Font()->Style(), c.style);
    }
    panel->SetNameHint(QStringLiteral("Engine speed"));
    EXPECT_TRUE(panel->NamePanel()->ShowHint());
    panel->SetNameHint(QString());
    EXPECT_FALSE(panel->NamePanel()->ShowHint());
}

TEST(KontrolkaCW, TheCheckBoxIsSetSilentlyAndHidesForAnInjectorThatIsOff)
{
    auto form = ShownForm(400, 200);
    auto* cylinder = new TKontrolkaCW(form.get());
    cylinder->SetParent(form.get());
    cylinder->SetBounds(0, 0, 300, 24);
    int clicks = 0;
    struct TCounter {
        int* count;
        void Clicked(TObject*) { ++*count; }
    } counter{ &clicks };
    cylinder->CheckBox()->OnClick = TNotifyEvent(&counter, &TCounter::Clicked);
    EXPECT_TRUE(cylinder->CheckBox()->Checked());
    cylinder->SetCheckedSilently(false);
    EXPECT_FALSE(cylinder->CheckBox()->Checked());
    EXPECT_EQ(clicks, 0);
    // The handler must still be bound after the silent change. The ordinary SetChecked that
    // follows raises the count to 1, which proves that it works as well.
    EXPECT_TRUE(cylinder->CheckBox()->OnClick);
    cylinder->CheckBox()->SetChecked(true);
    EXPECT_EQ(clicks, 1);

    cylinder->SetCylinderState(true, false);
    EXPECT_FALSE(cylinder->CheckBox()->isVisible());
    EXPECT_EQ(cylinder->Bar2()->NamePanel()->Font()->Style(), (TFontStyles{ fsBold, fsStrikeOut }));
    cylinder->SetCylinderState(false, false);
    EXPECT_TRUE(cylinder->CheckBox()->isVisible());

    // The box's column at the right, the two value panels sharing the rest,
    // all above the row's bottom line.
    EXPECT_EQ(cylinder->LabelPanel()->geometry(), QRect(280, 0, 15, 22));
    EXPECT_EQ(cylinder->Grid()->geometry(), QRect(0, 0, 272, 22));
    const TRect second = cylinder->Grid()->GetCellRect(1, 0);
    EXPECT_EQ(cylinder->Bar2()->geometry(), QRect(second.Left + 5, 0, second.Width() - 5, 22));
    EXPECT_EQ(cylinder->Bar1()->geometry(), QRect(0, 0, second.Left, 22));
    // In whole numbers 272 * 49 / 100 is 133, so the first panel is 133 wide. The second starts 5
    // pixels into its cell, at 138.
    EXPECT_EQ(second.Left, 272 * 49 / 100) << "the petrol time takes 49 % of the row, the gas time 51 %";
}

} // namespace
