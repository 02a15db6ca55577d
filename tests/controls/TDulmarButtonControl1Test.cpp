// The pill button: its shape, the slanted icon segment, the caption and
// image areas, colour fallbacks, and three pills as one radio group.
#include "controls/TDulmarButtonControl1.h"
#include "ControlFixture.h"

#include <QPainter>

using namespace Vcl::Morvctrls;

namespace {

constexpr ARGBColor FaceBlue = 0xFF0000FF;
constexpr ARGBColor IconRed = 0xFFFF0000;

TDulmarButtonControl1* NewPill(TWinControl* Parent, const QRect& Bounds)
{
    auto* pill = new TDulmarButtonControl1(nullptr);
    pill->SetParent(Parent);
    pill->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    pill->show();
    return pill;
}

QRgb At(const QImage& Shot, int X, int Y)
{
    return Shot.pixel(X, Y) & 0xFFFFFF;
}

TEST(TDulmarButtonControl1, SlantsTheIconSegmentAndSplitsTheArea)
{
    auto form = ShownForm(200, 60);
    TDulmarButtonControl1* pill = NewPill(form.get(), { 0, 0, 172, 20 });
    pill->ColorScheme()->Face()->SetColor(bsiUp, FaceBlue);
    pill->ColorScheme()->Icon()->SetColor(bsiUp, IconRed);
    QImage shot = form->grab().toImage();
    struct {
        int x, y;
        QRgb colour;
    } points[] = {
        { 8, 1, 0xFF0000 }, // near the top the slant is at x = 10
        { 12, 1, 0x0000FF },
        { 12, 10, 0xFF0000 }, // halfway at x = 14.9
        { 17, 10, 0x0000FF },
        { 17, 17, 0xFF0000 }, // near the bottom at x = 19.3
        { 22, 17, 0x0000FF },
        { 169, 10, 0x0000FF }, // the right cap
        { 171, 0, 0xFFFFFF },  // outside the caps' corners
        { 0, 19, 0xFFFFFF },
        { 180, 10, 0xFFFFFF },
    };
    for (const auto& p : points)
        EXPECT_EQ(At(shot, p.x, p.y), p.colour) << p.x << "," << p.y;

    // Checked, the segment reaches a quarter of the cap further.
    pill->SetChecked(true);
    shot = form->grab().toImage();
    EXPECT_EQ(At(shot, 17, 10), 0xFF0000u);
    EXPECT_EQ(At(shot, 22, 10), 0x0000FFu);

    // The caption area and the image area.
    QImage image(172, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    pill->SetChecked(false);
    TRect caption{ 0, 0, 172, 20 };
    TRect imageArea;
    pill->DrawClient(&canvas, caption, imageArea);
    EXPECT_EQ(caption, (TRect{ 24, 0, 164, 20 }));
    EXPECT_EQ(imageArea, (TRect{ 0, 0, 20, 20 }));
    // Nothing to draw in an empty area.
    TRect empty{ 5, 5, 5, 5 };
    pill->DrawClient(&canvas, empty, imageArea);
    EXPECT_TRUE(imageArea.IsEmpty());
}

TEST(TDulmarButtonControl1, SizesItsImageToItsHeight)
{
    auto form = ShownForm(200, 60);
    TDulmarButtonControl1* pill = NewPill(form.get(), { 0, 0, 120, 41 });
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->ImageWidth() == 29; }));
    const TImageMargins* m = pill->ImageMargins();
    EXPECT_EQ((std::array{ m->Left(), m->Top(), m->Right(), m->Bottom() }), (std::array{ 7, 6, 7, 6 }));
    EXPECT_EQ(pill->ImageHeight(), 29);
    // An empty pill paints nothing and survives.
    pill->SetBounds(0, 0, 0, 0);
    form->grab();
    EXPECT_EQ(pill->ImageWidth(), 0);
}

TEST(TDulmarButtonControl1, FallsBackToItsOwnColours)
{
    auto form = ShownForm(200, 60);
    TDulmarButtonControl1* pill = NewPill(form.get(), { 0, 0, 172, 20 });
    pill->SetColor(Green);
    pill->Font()->SetColor(Black);
    // No icon colours: the mean of face and font.
    EXPECT_EQ(pill->GetButtonColor(TButtonColorScheme::bcIcon, false, bsiUp), 0xFF007F00u);
    EXPECT_EQ(At(form->grab().toImage(), 8, 10), 0x007F00u);
    // Checked without checked colours: the plain set.
    pill->ColorScheme()->Face()->SetColor(bsiUp, FaceBlue);
    pill->SetChecked(true);
    EXPECT_EQ(pill->GetButtonColor(TButtonColorScheme::bcFace, true, bsiUp), FaceBlue);
    EXPECT_EQ(At(form->grab().toImage(), 100, 10), 0x0000FFu);
    EXPECT_EQ(pill->GetButtonColor(TButtonColorScheme::bcFont, true, bsiHot), 0xFF000000u);
}

struct CheckOnClick {
    void Click(TObject* Sender) { static_cast<TDulmarButtonControl1*>(Sender)->SetChecked(true); }
};

TEST(TDulmarButtonControl1, ThreePillsAreOneRadioGroup)
{
    auto form = ShownForm(200, 100);
    CheckOnClick check;
    TDulmarButtonControl1* pills[3];
    for (int i = 0; i < 3; ++i) {
        pills[i] = NewPill(form.get(), { 10, 10 + i * 25, 172, 20 });
        pills[i]->SetGroupID(1);
        pills[i]->OnClick = TNotifyEvent(&check, &CheckOnClick::Click);
    }
    for (int clicked : { 1, 2, 0 }) {
        QTest::mouseClick(pills[clicked], Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pills[i]->GetChecked(), i == clicked) << clicked << " " << i;
    }
}

} // namespace
