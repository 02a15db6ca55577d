// Renders panels, a grid panel and the library's buttons for people to look
// at: build/screens/controls-panels-buttons.png.
#include "ControlFixture.h"
#include "controls/TDulmarButtonControl1.h"
#include "controls/TMyButton.h"
#include "controls/TMyGridPanel.h"
#include "controls/TMyImageList.h"
#include "controls/TMyPanel.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace Vcl::Morvctrls;

namespace {

// Passes a null owner, so it works for control types whose constructor takes one. The order is
// caption, parent, bounds; the bounds are therefore given in the parent's coordinates from the
// start.
template <class T>
T* Place(TWinControl* Parent, const QString& Caption, const QRect& Bounds)
{
    auto* control = new T(nullptr);
    control->SetCaption(Caption);
    control->SetParent(Parent);
    control->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return control;
}

// Five 32 x 32 frames, one per state: a disc in the state's colour.
QString StatePicture(const QTemporaryDir& Folder)
{
    const QColor colours[] = { QColor(40, 120, 220), QColor(40, 180, 60), QColor(200, 60, 40), QColor(150, 150, 150),
        QColor(230, 160, 20) };
    // The frames are stacked downwards, 5 x 32 = 160, and the list is later told to cut the
    // picture into five. Frame 2 covers rows 64 to 95 and its disc rows 67 to 92, which leaves a
    // margin of 3 all round.
    QImage picture(32, 160, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this the area around the discs would be
    // noise.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(colours[i]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(3, i * 32 + 3, 26, 26));
    }
    // Painting has to be finished before the image is saved and goes out of scope.
    painter.end();
    const QString path = Folder.filePath(QStringLiteral("states.png"));
    picture.save(path, "PNG");
    return path;
}

// Checks the button that was clicked; unchecking the others is left to the group. The cast is not
// verified at run time, so this may only be attached to descendants of TMyButtonControl.
struct CheckOnClick {
    void Click(TObject* Sender) { static_cast<TMyButtonControl*>(Sender)->SetChecked(true); }
};

// One form collects all the controls, is brought into the wanted states by simulated input, and is
// then grabbed once. The look is left to the eye; the expectations cover the pill group, the
// focused button's state and the width of the auto column.
TEST(Gallery, RendersPanelsGridPanelsAndButtons)
{
    auto form = ShownForm(680, 360);
    form->SetColor(clBtnFace);

    // Panels: a heading and bevels.
    auto* heading = Place<TMyPanel>(form.get(), QStringLiteral("Panels and headings"), { 10, 8, 300, 22 });
    heading->SetBevelOuter(bvNone);
    heading->SetAlignment(taLeftJustify);
    heading->SetCharCase(ecUpperCase);
    heading->Font()->SetStyle({ fsBold });
    struct {
        const char* caption;
        TBevelCut outer, inner;
        int width;
    } bevels[] = {
        { "Raised", bvRaised, bvNone, 1 },
        { "Lowered, width 2", bvLowered, bvNone, 2 },
        { "Raised and lowered", bvRaised, bvLowered, 1 },
    };
    int top = 34;
    for (const auto& b : bevels) {
        auto* panel = Place<TMyPanel>(form.get(), QString::fromLatin1(b.caption), { 10, top, 190, 34 });
        panel->SetBevelOuter(b.outer);
        panel->SetBevelInner(b.inner);
        panel->SetBevelWidth(b.width);
        // Panels are 34 high, so a step of 40 leaves a gap of 6. The three tops are 34, 74 and
        // 114, and the wrapped panel follows at 154.
        top += 40;
    }
    auto* wrapped = Place<TMyPanel>(form.get(), QStringLiteral("A left-aligned caption that wraps onto a second line"),
        { 10, top, 190, 40 });
    wrapped->SetAlignment(taLeftJustify);
    wrapped->SetWordWrap(true);

    // A grid panel: an absolute, an auto and a percent column.
    auto* gridHeading = Place<TMyPanel>(form.get(), QStringLiteral("Grid panel"), { 220, 8, 400, 22 });
    gridHeading->SetBevelOuter(bvNone);
    gridHeading->SetAlignment(taLeftJustify);
    gridHeading->SetCharCase(ecUpperCase);
    gridHeading->Font()->SetStyle({ fsBold });
    auto* grid = Place<TMyGridPanel>(form.get(), QString(), { 220, 34, 400, 114 });
    grid->SetBevelOuter(bvLowered);
    // The update bracket lets the clearing and the three additions count as one change, so the
    // grid is not arranged with a half-built set of columns.
    grid->ColumnCollection()->BeginUpdate();
    grid->ColumnCollection()->Clear();
    grid->ColumnCollection()->Add(ssAbsolute, 90);
    grid->ColumnCollection()->Add(ssAuto, 0);
    // The percent column shares what the other two leave: about 400 - 90 - 84 = 226 pixels, less
    // the bevel.
    grid->ColumnCollection()->Add(ssPercent, 100);
    grid->ColumnCollection()->EndUpdate();
    const char* cells[] = { "Absolute 90", "Auto", "Percent 100", "Row two", "Fits", "The rest" };
    for (const char* cell : cells) {
        // Six panels fill two rows of three in the order they are created, so "Auto" and "Fits"
        // land in the middle column. Their width of 84 is what that column is expected to measure
        // at the end, although alClient hands the panels' placing to the grid.
        auto* panel = Place<TMyPanel>(grid, QString::fromLatin1(cell), { 0, 0, 84, 50 });
        panel->SetAlign(alClient);
    }

    // Image buttons, one per state.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared after the form and so destroyed before it, which is why the buttons are made to let
    // go of it at the end.
    TMyImageList images(nullptr);
    ASSERT_TRUE(images.LoadFromFile(StatePicture(folder), 5));
    const char* states[] = { "Up", "Hot", "Down", "Disabled", "Selected" };
    TMyButton* buttons[5];
    for (int i = 0; i < 5; ++i) {
        buttons[i] = Place<TMyButton>(form.get(), QString::fromLatin1(states[i]), { 220 + i * 82, 160, 78, 30 });
        buttons[i]->SetImages(&images);
        // The frames go to up, hot, down, disabled and selected in that order. The sixth state,
        // stylus-hot, gets -1, meaning no picture of its own, and falls back to the hot one.
        buttons[i]->ImageIDs()->Set(0, 1, 2, 3, 4, -1);
    }
    QTest::mouseMove(buttons[1], QPoint(30, 15));
    buttons[2]->SetDown(true);
    buttons[3]->SetEnabled(false);
    buttons[4]->SetDefault(true);

    // Three pills in one group, the middle one checked.
    CheckOnClick check;
    const char* categories[] = { "Basic settings", "Advanced settings", "Injector settings" };
    TDulmarButtonControl1* pills[3];
    for (int i = 0; i < 3; ++i) {
        pills[i] = Place<TDulmarButtonControl1>(form.get(), QString::fromLatin1(categories[i]),
            { 220 + i * 148, 210, 142, 30 });
        pills[i]->SetGroupID(1);
        pills[i]->OnClick = TNotifyEvent(&check, &CheckOnClick::Click);
        TButtonColorScheme* scheme = pills[i]->ColorScheme();
        // The last value, 0, stands for no colour, so stylus-hot falls back to the hot face. The
        // sets below get just an up colour, which their other states then share.
        scheme->Face()->Set(0xFFDCE4EE, 0xFFC8D6E8, 0xFFB0C4DE, 0xFFE8E8E8, 0xFFDCE4EE, 0);
        scheme->FaceChecked()->SetColor(bsiUp, 0xFF2A5DA8);
        scheme->Font()->SetColor(bsiUp, 0xFF1E1E1E);
        scheme->FontChecked()->SetColor(bsiUp, 0xFFFFFFFF);
        scheme->Icon()->SetColor(bsiUp, 0xFF8AA4C8);
        scheme->IconChecked()->SetColor(bsiUp, 0xFFF0A020);
    }
    // The click runs the whole chain: OnClick, SetChecked on this pill, then the group.
    QTest::mouseClick(pills[1], Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    EXPECT_TRUE(pills[1]->GetChecked());
    EXPECT_FALSE(pills[0]->GetChecked());
    // The selected button is the focused one.
    buttons[4]->setFocus();
    // Focus and the state that follows from it may need the event loop to run, so the state is
    // polled instead of read at once.
    EXPECT_TRUE(QTest::qWaitFor([&buttons] { return buttons[4]->State() == bsiSelected; }));

    // Has to be taken after the focus has settled and before the loop at the end removes the
    // images.
    const QImage shot = form->grab().toImage();
    // The grid's auto column is as wide as its widest panel.
    EXPECT_EQ(grid->ColumnCollection()->Items(1)->Size(), 84);
    const QString screens = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(screens));
    EXPECT_TRUE(shot.save(screens + QStringLiteral("/controls-panels-buttons.png"), "PNG"));
    // The form outlives the image list, so no button may still refer to the list when the locals
    // are destroyed.
    for (TMyButton* button : buttons)
        button->SetImages(nullptr);
}

} // namespace
