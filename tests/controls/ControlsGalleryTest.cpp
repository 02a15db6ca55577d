// Renders the control base's gallery for people to look at:
// build/screens/controls-base.png.
#include "ControlFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Vcl::Morvctrls;

namespace {

// Target of an OnPaint handler. The event refers to this object, so it must live until the form
// has been grabbed.
struct FocusFrame {
    TTestControl* control;
    void Paint(TObject*)
    {
        const TRect r = control->ClientRect();
        control->DrawFocusRect({ r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3 });
    }
};

// Makes a control whose text serves as both its name and its caption. The style elements leave out
// seFont, the one through which a VCL style takes over the font colour, so the black set here is
// meant to hold.
TTestControl* Captioned(TWinControl* Parent, const QString& Text, const QRect& Bounds, TColor Color)
{
    auto* control = new TTestControl(Parent, Text, Bounds, Color);
    control->SetCaption(Text);
    control->DrawsCaption = true;
    control->SetStyleElements({ seClient, seBorder });
    control->Font()->SetColor(Black);
    return control;
}

TEST(Gallery, RendersTheControlBase)
{
    auto form = ShownForm(560, 330);
    form->SetColor(clBtnFace);

    // The four levels over a striped parent, each with a blue sibling below.
    TTestControl* pattern = Captioned(form.get(), QString(), { 10, 10, 540, 90 }, 0xC0FFFF);
    pattern->Stripes = true;
    const char* names[]
        = { "Level 0: own brush", "Level 1: parent brush", "Level 2: parent picture", "Level 3: with siblings" };
    TTestControl* levels[4];
    for (int i = 0; i < 4; ++i) {
        // The blue sibling is created first and so lies underneath. It covers 40 pixels from 10 +
        // i * 132 and the level control starts 20 pixels further right, which leaves a 20-pixel
        // strip where the two overlap.
        new TTestControl(pattern, QStringLiteral("below%1").arg(i), { 10 + i * 132, 15, 40, 60 }, Blue);
        levels[i] = Captioned(pattern, QString::fromLatin1(names[i]), { 30 + i * 132, 25, 110, 45 }, Green);
        levels[i]->SetWordWrap(true);
        // The two bits of i give the four combinations: 0 neither, 1 transparent only, 2 parent
        // background only, 3 both.
        levels[i]->SetTransparent(i & 1);
        levels[i]->SetParentBackground(i & 2);
    }

    // Alignments in framed boxes.
    const TAlignment horizontal[] = { taLeftJustify, taCenter, taRightJustify };
    const TVerticalAlignment vertical[] = { taAlignTop, taVerticalCenter, taAlignBottom };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Columns step through the horizontal alignments and rows through the vertical ones.
            TTestControl* box = Captioned(form.get(), QStringLiteral("&Aligned"),
                { 10 + col * 90, 110 + row * 50, 86, 46 }, clWindow);
            box->SetBorderStyle(bsSingle);
            box->SetAlignment(horizontal[col]);
            box->SetVerticalAlignment(vertical[row]);
        }

    // Ellipses, letter case and focus rectangles.
    struct {
        const char* text;
        TEllipsisPosition ellipsis;
        TEditCharCase charCase;
    } texts[] = {
        { "End ellipsis on a caption far too long", epEndEllipsis, ecNormal },
        { "C:\\Program Files\\PELM\\VUSK\\settings.set", epPathEllipsis, ecNormal },
        { "Word ellipsis on a caption far too long", epWordEllipsis, ecNormal },
        { "upper case caption", epNone, ecUpperCase },
        { "LOWER CASE CAPTION", epNone, ecLowerCase },
    };
    int top = 110;
    for (const auto& t : texts) {
        TTestControl* line = Captioned(form.get(), QString::fromLatin1(t.text), { 290, top, 170, 24 }, clWindow);
        line->SetBorderStyle(bsSingle);
        line->SetAlignment(taLeftJustify);
        line->SetEllipsisPosition(t.ellipsis);
        line->SetCharCase(t.charCase);
        top += 30;
    }
    TTestControl* focused = Captioned(form.get(), QStringLiteral("Focus"), { 470, 110, 80, 40 }, clBtnFace);
    FocusFrame frame{ focused };
    focused->OnPaint = TNotifyEvent(&frame, &FocusFrame::Paint);

    // The grab paints the form and its children, so every property and handler has to be set
    // before it.
    const QImage shot = form->grab().toImage();
    // Level 3 shows the blue sibling beneath it, level 2 the stripes.
    EXPECT_EQ(PixelAt(shot, 10 + 3 * 132 + 30, 40), Blue);
    // Form point (304, 40) is (294, 30) in the striped parent. That is the first column of level
    // 2, inside its sibling's 274 to 313 and on the red stripe 290 to 294, so a picture of the
    // parent alone cannot be blue there.
    EXPECT_NE(PixelAt(shot, 10 + 2 * 132 + 30, 40), Blue);
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    // Saving does not create folders, so the path comes first; mkpath also succeeds when the
    // folder already exists.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/controls-base.png"), "PNG"));
}

} // namespace
