// Renders the spin editors, setting editors, the list view and the side
// panel's indicator panels for people to look at:
// build/screens/controls-editors.png.
#include "ControlFixture.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "controls/TMyListView.h"
#include "controls/TMyPanel.h"
#include "controls/TSpinner.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TUpDown.h"

#include <QDir>

using namespace Vcl::Morvctrls;

namespace {

TMyPanel* Heading(TWinControl* Parent, const QString& Caption, const QRect& Bounds)
{
    auto* heading = new TMyPanel(nullptr);
    heading->SetParent(Parent);
    heading->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    heading->SetCaption(Caption);
    heading->SetBevelOuter(bvNone);
    heading->SetAlignment(taLeftJustify);
    heading->SetCharCase(ecUpperCase);
    heading->Font()->SetStyle({ fsBold });
    return heading;
}

// The text shown is the position times 0.01 in the given format, so 735 with "0.00 V" reads 7.35 V
// and 85000 with "0 rpm" reads 850 rpm. The maximum is set before the position, so that large
// positions are already in range when they arrive.
TSpinner* PlaceSpinner(TWinControl* Parent, int Top, const QString& Format, int Position)
{
    auto* spinner = new TSpinner(nullptr);
    spinner->SetParent(Parent);
    spinner->SetBounds(10, Top, 150, spinner->Height());
    spinner->SetMax(100000);
    spinner->SetValueMultiplier(0.01L);
    spinner->SetFormat(Format);
    spinner->SetPosition(Position);
    return spinner;
}

// The editor is aligned to fill its grid cell, so its size comes from the grid's rows and column
// and no bounds are set here.
TKontrolkaNastaw* PlaceEditor(TMyGridPanel* Grid, const QString& Caption)
{
    auto* editor = new TKontrolkaNastaw(Grid);
    editor->SetParent(Grid);
    editor->SetAlign(alClient);
    editor->SetCaption(Caption);
    editor->DetailsButton()->SetVisible(true);
    return editor;
}

// An editor holds both a list and a spinner; this shows the spinner and hides the list. The
// position goes through the editor, not the spinner, and follows the maximum that makes room for
// it.
void UseSpinner(TKontrolkaNastaw* Editor, const QString& Format, long double Multiplier, int Position)
{
    Editor->Spinner()->SetMax(100000);
    Editor->Spinner()->SetValueMultiplier(Multiplier);
    Editor->Spinner()->SetFormat(Format);
    Editor->SetPosition(Position);
    Editor->List()->SetVisible(false);
    Editor->Spinner()->SetVisible(true);
}

// One handler serves all the bars and tells them apart by Tag. It casts the sender without a
// check, so it may be assigned to paint boxes only.
struct TTraceColours {
    void Paint(TObject* Sender)
    {
        auto* bar = static_cast<TPaintBox*>(Sender);
        // TColor keeps red in the low byte: 0x2080F0 is an orange, 0xD07020 a blue.
        bar->Canvas()->Brush()->SetColor(bar->Tag() == 1 ? 0x2080F0 : 0xD07020);
        bar->Canvas()->FillRect({ 0, 0, bar->Width(), bar->Height() });
    }
};

TEST(Gallery, RendersSpinnersSettingEditorsTheListViewAndIndicatorPanels)
{
    auto form = ShownForm(780, 470);
    form->SetColor(clBtnFace);

    // Spin editors: both styles, buttons on either side, disabled.
    Heading(form.get(), QStringLiteral("Spin editors"), { 10, 8, 170, 22 });
    TSpinner* volts = PlaceSpinner(form.get(), 36, QStringLiteral("0.00 V"), 735);
    TSpinner* left = PlaceSpinner(form.get(), 68, QStringLiteral("0.0 ms"), 1250);
    left->SetAlignButton(udLeft);
    TSpinner* plain = PlaceSpinner(form.get(), 100, QStringLiteral("0 rpm"), 85000);
    // In this style the spinner is a bare edit field, which the width check near the end relies
    // on.
    plain->SetStyle(ssEdit);
    TSpinner* disabled = PlaceSpinner(form.get(), 132, QStringLiteral("0.00 bar"), 120);
    disabled->SetEnabled(false);

    // Setting editors in a grid panel.
    Heading(form.get(), QStringLiteral("Setting editors"), { 190, 8, 580, 22 });
    auto* grid = new TMyGridPanel(nullptr);
    grid->SetParent(form.get());
    grid->SetBounds(190, 34, 580, 150);
    grid->SetBevelOuter(bvLowered);
    grid->SetShowCaption(false);
    grid->ColumnCollection()->BeginUpdate();
    // Clearing first leaves just the column added here, whatever the panel began with; the rows
    // below are treated the same way. One column and five rows of 20 percent make a cell for each
    // of the five editors.
    grid->ColumnCollection()->Clear();
    grid->ColumnCollection()->Add(ssPercent, 100);
    grid->ColumnCollection()->EndUpdate();
    grid->RowCollection()->BeginUpdate();
    grid->RowCollection()->Clear();
    for (int i = 0; i < 5; ++i)
        grid->RowCollection()->Add(ssPercent, 20);
    grid->RowCollection()->EndUpdate();
    TKontrolkaNastaw* temperature = PlaceEditor(grid, QStringLiteral("Switch-over temperature"));
    UseSpinner(temperature, QStringLiteral("0 °C"), 1, 35);
    TKontrolkaNastaw* mode = PlaceEditor(grid, QStringLiteral("Switch-over mode"));
    // The second argument is the count before the item is added, so the items are numbered 0, 1, 2
    // in the order they appear.
    for (const char* item : { "Sequential, one cylinder at a time", "All cylinders at once", "Cascade" })
        mode->List()->AddItem(QString::fromLatin1(item), mode->List()->ItemCount());
    mode->SetPosition(0);
    TKontrolkaNastaw* warned = PlaceEditor(grid, QStringLiteral("Minimum reducer pressure"));
    UseSpinner(warned, QStringLiteral("0.00 bar"), 0.01L, 35);
    warned->SetWarning(true);
    TKontrolkaNastaw* focused = PlaceEditor(grid, QStringLiteral("Injection time multiplier"));
    UseSpinner(focused, QStringLiteral("0.000"), 0.001L, 1150);
    TKontrolkaNastaw* locked = PlaceEditor(grid, QStringLiteral("Number of cylinders (read-only)"));
    UseSpinner(locked, QStringLiteral("0"), 1, 4);
    // Visible but not enabled: the editor stays in the picture, and its spinner is expected to
    // lose its arrow buttons.
    locked->SetVisibleEnabled(true, false);

    // The list view with its header extras.
    Heading(form.get(), QStringLiteral("List view"), { 10, 196, 360, 22 });
    auto* list = new TMyListView(nullptr);
    list->SetParent(form.get());
    list->SetBounds(10, 222, 360, 150);
    const char* captions[] = { "Code", "Description", "Count" };
    // The widths add up to 350, which leaves 10 of the list's 360 pixels for its frame.
    const int widths[] = { 110, 170, 70 };
    for (int i = 0; i < 3; ++i) {
        TMyListColumn* column = list->Columns()->Add();
        column->SetCaption(QString::fromLatin1(captions[i]));
        column->SetWidth(widths[i]);
    }
    // The header extras are spread over the columns so that one picture shows them all: a ticked
    // check box with an upward sort mark, a split button, and a downward sort mark.
    list->Columns()->Items(0)->SetShowCheckBox(true);
    list->Columns()->Items(0)->SetChecked(true);
    list->Columns()->Items(0)->SetSortDirection(updUp);
    list->Columns()->Items(1)->SetSplitButton(true);
    list->Columns()->Items(2)->SetSortDirection(updDown);
    list->AddRow({ QStringLiteral("P0300"), QStringLiteral("Random misfire"), QStringLiteral("3") });
    list->AddRow({ QStringLiteral("P0171"), QStringLiteral("System too lean, bank 1"), QStringLiteral("1") });
    list->AddRow({ QStringLiteral("P0420"), QStringLiteral("Catalyst efficiency low"), QStringLiteral("7") });

    // The side panel: live values with and without bars, injection times.
    Heading(form.get(), QStringLiteral("Live values"), { 390, 196, 380, 22 });
    // The bars' paint events refer to this object, so it has to outlive the grab.
    TTraceColours colours;
    const char* names[][2]
        = { { "Engine speed", "850 rpm" }, { "Reducer temperature", "62 °C" }, { "Gas pressure", "1.02 bar" } };
    int top = 222;
    TKontrolkaPB* speed = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* value = new TKontrolkaPB(form.get(), 60, 40);
        // Keeps the first panel made, the engine speed, for the background check at the end.
        speed = speed ? speed : value;
        value->SetParent(form.get());
        // Fitting the fonts also yields the panel's height, so the next panel's top is worked out
        // from the real height and not from a fixed step.
        value->SetBounds(390, top, 380, value->FitFontsToWidth(24, 380));
        value->NamePanel()->SetCaption(QString::fromLatin1(names[i][0]));
        // The degree sign takes two bytes in UTF-8, which a Latin-1 conversion would turn into two
        // characters.
        value->SetValueText(QString::fromUtf8(names[i][1]));
        // Tags run 1 to 3, so the first bar is painted orange and the second blue; the third panel
        // hides its bar.
        value->Bar()->SetTag(i + 1);
        value->Bar()->OnPaint = TNotifyEvent(&colours, &TTraceColours::Paint);
        value->SetBarVisible(i < 2, i < 2);
        top += value->Height() + 4;
    }
    TPanel* offName = nullptr;
    for (int i = 0; i < 2; ++i) {
        auto* cylinder = new TKontrolkaCW(form.get());
        cylinder->SetParent(form.get());
        cylinder->SetBounds(390, top, 380, 26);
        cylinder->Bar1()->NamePanel()->SetCaption(QStringLiteral("Petrol %1").arg(i + 1));
        cylinder->Bar1()->SetValueText(QStringLiteral("3.42"));
        cylinder->Bar2()->NamePanel()->SetCaption(QStringLiteral("Gas %1").arg(i + 1));
        cylinder->Bar2()->SetValueText(QStringLiteral("4.10"));
        cylinder->SetCylinderState(i == 1, false);
        // Overwritten on each turn, so it ends as the name "Gas 2", from the row whose state was
        // set to true, false.
        offName = cylinder->Bar2()->NamePanel();
        top += 30;
    }

    // Qt gives a widget the keyboard focus only in an active window, so the activation is awaited
    // before the editor is focused. The focus itself is awaited as well, for up to 30 seconds, or
    // the picture could miss it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    focused->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused->Spinner()->Focused(); }, 30000));
    // Lets the events queued by the change of focus run before the picture is taken.
    QCoreApplication::processEvents();
    // The checks below use form coordinates directly as image coordinates, which fits a device
    // pixel ratio of 1.
    const QImage shot = form->grab().toImage();

    // The warning colour fills the warned editor; its neighbours keep the grid's.
    const QPoint warnedAt = warned->mapTo(form.get(), QPoint(2, 2));
    // The editors are children of the grid, so a point near their corner has to be mapped to the
    // form before it can be looked up in the picture.
    const QPoint modeAt = mode->mapTo(form.get(), QPoint(2, 2));
    EXPECT_EQ(PixelAt(shot, warnedAt.x(), warnedAt.y()), TKontrolkaNastaw::WarningColor);
    EXPECT_NE(PixelAt(shot, modeAt.x(), modeAt.y()), TKontrolkaNastaw::WarningColor);
    // Value editors line up at the caption's share, the buttons at the right.
    EXPECT_EQ(temperature->Spinner()->x(), mode->List()->x());
    // QRect::right() is the last column inside the rectangle, hence the width less one.
    EXPECT_EQ(temperature->DetailsButton()->geometry().right(), temperature->width() - 1);
    // The read-only editor and the plain spinner have no arrow buttons.
    EXPECT_FALSE(locked->Spinner()->Buttons()->isVisible());
    // An edit field as wide as the whole spinner leaves no room for arrows.
    EXPECT_EQ(plain->Edit()->width(), plain->width());
    EXPECT_EQ(volts->Text(), QStringLiteral("7.35 V"));
    // Live values lie on the panel's face, wherever the name does not write.
    const QPoint nameAt = speed->NamePanel()->mapTo(form.get(), QPoint(1, 1));
    // clBtnFace stands for a system colour and is no RGB value itself, so it is resolved before it
    // is compared with a pixel.
    EXPECT_EQ(PixelAt(shot, nameAt.x(), nameAt.y()), ColorToRGB(clBtnFace));
    // The name of an injector that is off is written in red.
    const QRect name(offName->mapTo(form.get(), QPoint(0, 0)), offName->size());
    // Counts clearly red pixels over the whole name. Grey has as much green as red and drops out,
    // as do the paler edges of smoothed letters, so a small number of strong pixels is enough to
    // prove red text.
    int red = 0;
    for (int x = name.left(); x <= name.right(); ++x)
        for (int y = name.top(); y <= name.bottom(); ++y)
            red += qRed(shot.pixel(x, y)) > 180 && qGreen(shot.pixel(x, y)) < 90;
    EXPECT_GT(red, 10);

    const QString screens = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(screens));
    EXPECT_TRUE(shot.save(screens + QStringLiteral("/controls-editors.png"), "PNG"));
}

} // namespace
