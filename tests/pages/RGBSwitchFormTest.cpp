// The switch panel's settings dialog under the user's hands: what each
// choice, click, key and drop changes in the settings block and which range
// of it the main window is told to write.
#include "controls/TSpinner.h"
#include "pages/SwitchColourEditing.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TSwitchColourGrid.h"
#include "pages/TSwitchMirrorGrids.h"
#include "pages/TSwitchPaletteGrid.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TControlDrag.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TScrollBar.h"
#include "platform/vcl/TTabSet.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace SwitchColours;

namespace {

QPoint Mid(const TRect& R)
{
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

struct Change {
    int First, Length;
    bool operator==(const Change&) const = default;
};

class RGBSwitchForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.OnSettingsChanged = [this](const TUstawieniaCentralki&, int First, int Length) {
            Changes.push_back({ First, Length });
        };
        // A plain picture to click on: the left quarter is the button, the
        // rest LEDs 1 to 3 from the top.
        Form.OnDetailPreview = [](TImage* Picture, int, int, int, const std::uint8_t*) {
            if (Picture->Picture().Graphic())
                return;
            QImage image(256, 256, QImage::Format_ARGB32);
            image.fill(Qt::gray);
            Picture->Picture().Assign(TPngImage(image));
            Picture->PictureChanged();
        };
        Form.OnHitTest = [](double Y, double X) {
            if (X < 0 || X >= 1 || Y < 0 || Y >= 1)
                return -1;
            return X < 0.25 ? 0 : 1 + static_cast<int>(Y * 3);
        };
        Form.resize(860, 452);
        Form.SetPanelType(2);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Changes.clear();
    }
    void Pick(TComboBox* Combo, int Index)
    {
        Combo->SetItemIndex(Index - 1);
        Combo->ComboBox()->setFocus();
        QTest::keyClick(Combo->ComboBox(), Qt::Key_Down);
    }
    void Click(TButton* Button) { QTest::mouseClick(Button->Button(), Qt::LeftButton); }
    void Tab(int Index)
    {
        QTabBar* bar = Form.TabSet1->Bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Index).center());
    }
    void ClickCell(int Column, int Row, Qt::KeyboardModifiers Keys = {})
    {
        const TRect cell = Form.GridPanel7->CellRect(Column, Row);
        QTest::mouseClick(Form.GridPanel7, Qt::LeftButton, Keys, QPoint(cell.Left + 8, cell.Top + 8));
    }
    void Key(QWidget* Widget, Qt::Key K, Qt::KeyboardModifiers Keys = {})
    {
        Widget->setFocus();
        QTest::keyClick(Widget, K, Keys);
    }
    TRgb Cell(int Offset) const { return ColourAt(Form.Block(), Offset); }
    // A colour dragged as a user drags it: pressed on its source, moved
    // there past the drag threshold, moved onto the target and released
    // there; a right click on the way cancels.
    void Drag(QWidget* From, QPoint FromAt, QWidget* To, QPoint ToAt, bool Cancel = false)
    {
        QTest::mousePress(From, Qt::LeftButton, {}, FromAt);
        QTest::mouseMove(From, FromAt + QPoint(6, 0));
        QTest::mouseMove(To, ToAt);
        if (Cancel)
            QTest::mouseClick(To, Qt::RightButton, {}, ToAt);
        QTest::mouseRelease(To, Qt::LeftButton, {}, ToAt);
        ASSERT_FALSE(TControlDrag::Dragging());
    }
    // The pointer as the window system moves it: each event goes to the
    // window, which hands it to the widget under the pointer, or while a
    // button is held to the widget it was pressed on.
    static void Pointer(QEvent::Type Type, QWidget* Over, QPoint At)
    {
        QWindow* window = Over->window()->windowHandle();
        const QPoint in = Over->mapTo(Over->window(), At);
        if (Type == QEvent::MouseButtonPress)
            QTest::mousePress(window, Qt::LeftButton, {}, in);
        else if (Type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, Qt::LeftButton, {}, in);
        else
            QTest::mouseMove(window, in);
    }
    void PointerDrag(QWidget* From, QPoint FromAt, QWidget* To, QPoint ToAt)
    {
        Pointer(QEvent::MouseMove, From, FromAt);
        Pointer(QEvent::MouseButtonPress, From, FromAt);
        Pointer(QEvent::MouseMove, From, FromAt + QPoint(6, 0));
        Pointer(QEvent::MouseMove, To, ToAt);
        Pointer(QEvent::MouseButtonRelease, To, ToAt);
        ASSERT_FALSE(TControlDrag::Dragging());
    }
    QPoint Palette(int Index) const { return Mid(Form.GridPanel2->CellRect(Index)); }
    QPoint GridCell(int Column, int Row) const
    {
        const TRect cell = Form.GridPanel7->CellRect(Column, Row);
        return QPoint(cell.Left + 8, cell.Top + 8);
    }

    ScriptedDialogs Dialogs;
    TRGBSwitchForm Form{ nullptr };
    std::vector<Change> Changes;
};

TEST_F(RGBSwitchForm, SoundEventsAndMelodiesFollowByte68)
{
    const struct {
        std::uint8_t Byte;
        int Event, Melody;
    } cases[] = { { 0x32, -1, 2 }, { 0x13, 2, 0 }, { 0x04, 3, -1 }, { 0xF9, -1, 14 } };
    for (const auto& c : cases) {
        TUstawieniaCentralki block{};
        block[68] = c.Byte;
        block[67] = 4;
        Form.LoadSwitchSettingsBlock(block);
        EXPECT_EQ(Form.ComboBox4->ItemIndex(), c.Event) << int(c.Byte);
        EXPECT_EQ(Form.ComboBox5->ItemIndex(), c.Melody) << int(c.Byte);
    }
    EXPECT_TRUE(Changes.empty());
    TUstawieniaCentralki block{};
    block[68] = 0x32;
    block[67] = 4;
    Form.LoadSwitchSettingsBlock(block);
    Pick(Form.ComboBox4, 3); // no gas
    EXPECT_EQ(Form.Block()[68], 0x34);
    EXPECT_EQ(Changes, (std::vector<Change>{ { 68, 1 } }));
    EXPECT_TRUE(Form.Button12->Enabled());
    Pick(Form.ComboBox4, 0); // off: no melody, no test
    EXPECT_FALSE(Form.Button12->Enabled());
    EXPECT_FALSE(Form.ComboBox5->Enabled());
}

TEST_F(RGBSwitchForm, BrightnessAutoAndVolumeWriteOnlyTheirByte)
{
    TUstawieniaCentralki block{};
    block[66] = 0x80 | 65;
    block[67] = 0x81;
    Form.LoadSwitchSettingsBlock(block);
    Key(Form.Spinner4->Edit()->LineEdit(), Qt::Key_Down);
    EXPECT_EQ(Form.Block()[66], 0x80 | 64);
    QTest::mouseClick(Form.CheckBox40->CheckBox(), Qt::LeftButton);
    EXPECT_EQ(Form.Block()[66], 64);
    Key(Form.Spinner5->Edit()->LineEdit(), Qt::Key_Down);
    EXPECT_EQ(Form.Block()[67], 0x80);
    EXPECT_EQ(Changes, (std::vector<Change>{ { 66, 1 }, { 66, 1 }, { 67, 1 } }));
    // Silent: no volume test, the speaker struck through.
    EXPECT_FALSE(Form.Button11->Enabled());
}

TEST_F(RGBSwitchForm, BrightnessAndVolumeBarsStepByKeysWheelAndMouse)
{
    TUstawieniaCentralki block{};
    block[66] = 0x80 | 60;
    block[67] = 0x80 | 2;
    Form.LoadSwitchSettingsBlock(block);
    EXPECT_EQ(Form.ScrollBar1->Position(), 60);
    EXPECT_EQ(Form.ScrollBar2->Position(), 2);
    QScrollBar* brightness = Form.ScrollBar1->ScrollBar();
    const auto wheel = [](QWidget* Bar, int Delta, Qt::KeyboardModifiers Keys) {
        const QPointF at(Bar->width() / 2.0, Bar->height() / 2.0);
        QWheelEvent event(at, Bar->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase,
            false);
        QApplication::sendEvent(Bar, &event);
    };
    // Up and Page Up raise as in the spinners; the wheel turned away raises.
    const struct {
        Qt::Key Key;
        int Wheel;
        Qt::KeyboardModifiers Keys;
        int Position;
    } cases[] = { { Qt::Key_Up, 0, {}, 61 }, { Qt::Key_PageUp, 0, {}, 71 }, { Qt::Key_Down, 0, {}, 70 },
        { Qt::Key_PageDown, 0, {}, 60 }, { Qt::Key_Right, 0, {}, 61 }, { Qt::Key_Left, 0, {}, 60 },
        { Qt::Key_End, 0, {}, 127 }, { Qt::Key_Home, 0, {}, 0 }, { Qt::Key_unknown, 120, {}, 1 },
        { Qt::Key_unknown, 120, Qt::ShiftModifier, 11 }, { Qt::Key_unknown, -120, {}, 10 } };
    for (const auto& c : cases) {
        Changes.clear();
        if (c.Wheel != 0)
            wheel(brightness, c.Wheel, c.Keys);
        else
            Key(brightness, c.Key, c.Keys);
        EXPECT_EQ(Form.ScrollBar1->Position(), c.Position) << c.Key << " " << c.Wheel;
        EXPECT_EQ(Form.Spinner4->Position(), c.Position) << c.Key << " " << c.Wheel;
        EXPECT_EQ(Form.Block()[66], 0x80 | c.Position) << c.Key << " " << c.Wheel;
        EXPECT_EQ(Changes, (std::vector<Change>{ { 66, 1 } })) << c.Key << " " << c.Wheel;
    }
    // A click in the trough beside the thumb raises the volume a step and
    // writes it once the button is let go; the spinner follows, the intro
    // bit stays.
    Changes.clear();
    QScrollBar* volume = Form.ScrollBar2->ScrollBar();
    const QPoint trough(volume->width() - 20, volume->height() / 2);
    QTest::mousePress(volume, Qt::LeftButton, {}, trough);
    EXPECT_TRUE(Changes.empty());
    QTest::mouseRelease(volume, Qt::LeftButton, {}, trough);
    EXPECT_EQ(Form.ScrollBar2->Position(), 3);
    EXPECT_EQ(Form.Spinner5->Position(), 3);
    EXPECT_EQ(Form.Block()[67], 0x80 | 3);
    EXPECT_EQ(Changes, (std::vector<Change>{ { 67, 1 } }));
    // The spinner moves the bar.
    Key(Form.Spinner5->Edit()->LineEdit(), Qt::Key_Up);
    EXPECT_EQ(Form.ScrollBar2->Position(), 4);
}

TEST_F(RGBSwitchForm, AllCellsAndRedOnTheAdvancedTab)
{
    Tab(1);
    ASSERT_TRUE(Form.GridPanel7->isVisible());
    Click(Form.Button6);
    QTest::mouseClick(Form.GridPanel2, Qt::LeftButton, {}, Mid(Form.GridPanel2->CellRect(0)));
    Click(Form.Button9);
    for (int offset = 0; offset < 66; offset += 3)
        EXPECT_EQ(Cell(offset), (TRgb{ 255, 0, 0 })) << offset;
    EXPECT_EQ(Changes, (std::vector<Change>{ { 0, 66 } }));
    // The read-out: full value and saturation, the hue of red.
    EXPECT_EQ(Form.HsvSpinners[0]->Position(), 255);
    EXPECT_EQ(Form.HsvSpinners[2]->Position(), 0);
    // Brightness one step down on the whole selection, written once.
    Key(Form.HsvSpinners[0]->Edit()->LineEdit(), Qt::Key_Down);
    EXPECT_EQ(Cell(30), (TRgb{ 254, 0, 0 }));
    EXPECT_EQ(Changes.size(), 2u);
}

// However a level is chosen, its row is the one marked in the advanced grid.
// The cases run in turn on one dialog, each marking another row than the
// case before it.
TEST_F(RGBSwitchForm, EveryWayOfChoosingALevelMarksItsRow)
{
    const QRgb marked = GraphicsColor::ToQColor(clBtnHighlight).rgb();
    ASSERT_NE(marked, GraphicsColor::ToQColor(clBtnFace).rgb());
    const auto markedRows = [&] {
        Tab(1);
        const QImage grid = Form.GridPanel7->grab().toImage();
        std::vector<int> rows;
        for (int r = 0; r < 6; ++r) {
            const TRect header = Form.GridPanel7->CellRect(0, r);
            if (grid.pixel(header.Left + 2, header.Top + 2) == marked)
                rows.push_back(r);
        }
        return rows;
    };
    struct Case {
        std::string name;
        std::function<void()> choose;
        int row;
    };
    std::vector<Case> cases;
    // The small preview's items "4", "3", "2", "1", "Rezerwa" mark rows 1
    // to 5, "Benzyna" the button row.
    for (int item = 0; item < 6; ++item)
        cases.push_back({ "the preview's item " + std::to_string(item), [this, item] { Pick(Form.ComboBox1, item); },
            item == 5 ? 0 : item + 1 });
    cases.push_back({ "\"Уровень\" 3 on the basic tab",
        [this] {
            Tab(0);
            Pick(Form.ComboBox3, 2);
        },
        2 });
    cases.push_back({ "\"Уровень\": the reserve",
        [this] {
            Tab(0);
            Pick(Form.ComboBox3, 5);
        },
        5 });
    cases.push_back({ "\"Кнопка\": gas, the full level",
        [this] {
            Tab(0);
            Pick(Form.ComboBox2, 1);
        },
        1 });
    cases.push_back({ "a row's header in the grid", [this] { ClickCell(0, 4); }, 4 });
    cases.push_back({ "a colour on LED 1 in the combined view",
        [this] {
            Tab(0);
            Pick(Form.ComboBox3, 0);
            Dialogs.AnswerColour(0x0000FF);
            // LED 1 of the test picture: the upper third, right of the
            // button.
            QTest::mouseMove(Form.Image2, QPoint(200, 30));
            QTest::mouseClick(Form.Image2, Qt::LeftButton, {}, QPoint(200, 30));
        },
        5 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        EXPECT_EQ(markedRows(), std::vector<int>{ c.row });
    }
}

TEST_F(RGBSwitchForm, TheCellUnderTheMouseShowsItsFrameAndItsTick)
{
    using GraphicsColor::ToQColor;
    Tab(1);
    Click(Form.Button5);
    TSwitchColourGrid* grid = Form.GridPanel7;
    // A pixel of a cell's frame, inside its tick box, and on its tick box's
    // left edge.
    const auto frame = [&](int Column, int Row) {
        const TRect cell = grid->CellRect(Column, Row);
        return grid->grab().toImage().pixel(cell.Left + 1, cell.Top + 1);
    };
    const auto tick = [&](int Column, int Row, int FromRight) {
        const TRect cell = grid->CellRect(Column, Row);
        return grid->grab().toImage().pixel(cell.Right - FromRight, cell.Bottom - 12);
    };
    const QRgb face = ToQColor(clBtnFace).rgb(), window = ToQColor(clWindow).rgb();
    // Level "3", LED 1: green, nothing selected.
    const QRgb green = qRgb(0, 255, 0);
    ASSERT_EQ(tick(1, 2, 12), green);
    QTest::mouseMove(grid, GridCell(1, 2));
    EXPECT_EQ(frame(1, 2), ToQColor(clActiveCaption).rgb());
    EXPECT_EQ(tick(1, 2, 12), face) << "an empty tick to click";
    QTest::mouseMove(grid, GridCell(2, 2));
    EXPECT_EQ(frame(1, 2), face);
    EXPECT_EQ(tick(1, 2, 12), green);

    // A click on the tick selects the cell: ticked, in the hot frame while
    // the mouse stays.
    const TRect cell = grid->CellRect(1, 2);
    const QPoint onTick(cell.Right - 8, cell.Bottom - 8);
    QTest::mouseMove(grid, onTick);
    QTest::mouseClick(grid, Qt::LeftButton, {}, onTick);
    ASSERT_EQ(grid->Mask(), 1u << 12);
    EXPECT_EQ(frame(1, 2), ToQColor(clHotLight).rgb());
    EXPECT_EQ(tick(1, 2, 12), window);

    // A row header shows its tick box under the mouse; a click on it selects
    // the row and ticks it.
    const TRect header = grid->CellRect(0, 3);
    EXPECT_EQ(tick(0, 3, 15), face);
    const QPoint onHeaderTick(header.Right - 8, header.Bottom - 8);
    QTest::mouseMove(grid, onHeaderTick);
    EXPECT_EQ(tick(0, 3, 15), ToQColor(clGrayText).rgb());
    QTest::mouseClick(grid, Qt::LeftButton, {}, onHeaderTick);
    EXPECT_EQ(grid->Mask() & 0xF00u, 0xF00u);
    EXPECT_EQ(tick(0, 3, 12), window);
}

TEST_F(RGBSwitchForm, CellsSelectedByClicksShiftAndKeys)
{
    Tab(1);
    Click(Form.Button5);
    // A click selects level "4", LED 1, and offers the colour dialog.
    Dialogs.AnswerColour(std::nullopt);
    ClickCell(1, 1);
    EXPECT_EQ(Form.GridPanel7->Mask(), 1u << 16);
    EXPECT_EQ(Dialogs.ColourRequests().size(), 1u);
    Key(Form.GridPanel7, Qt::Key_Down, Qt::ShiftModifier);
    Key(Form.GridPanel7, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Form.GridPanel7->Mask(), 0x33000u);
    Key(Form.GridPanel7, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Form.GridPanel7->Mask(), ~0x33000u);
    Key(Form.GridPanel7, Qt::Key_Escape);
    EXPECT_EQ(Form.GridPanel7->Mask(), 0u);
    // A click on an unselected cell's colour: the dialog colours it alone.
    Dialogs.AnswerColour(0x00FF00);
    ClickCell(2, 5);
    EXPECT_EQ(Cell(3), (TRgb{ 0, 255, 0 }));
    EXPECT_EQ(Changes.back(), (Change{ 0, 66 }));
    EXPECT_TRUE(Changes.size() == 1);
}

TEST_F(RGBSwitchForm, CombinedViewColourOnAnLedSetsTheLevelPattern)
{
    Tab(0);
    Form.ComboBox3->SetItemIndex(0);
    const TUstawieniaCentralki before = Form.Block();
    Dialogs.AnswerColour(0x00FFFF); // yellow
    // LED 3 of the test picture: the lower third, right of the button.
    QTest::mouseMove(Form.Image2, QPoint(200, 220));
    QTest::mouseClick(Form.Image2, Qt::LeftButton, {}, QPoint(200, 220));
    EXPECT_EQ(Form.HoveredPart(), 3);
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < 4; ++led)
            EXPECT_EQ(Cell(level * 12 + led * 3), (led < level ? TRgb{ 255, 255, 0 } : TRgb{})) << level << led;
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 12, Form.Block().begin()));
    EXPECT_EQ(Form.ComboBox1->ItemIndex(), 0); // the preview shows "4"
    EXPECT_EQ(Changes, (std::vector<Change>{ { 0, 66 } }));
}

TEST_F(RGBSwitchForm, TheLargePictureShrunkToItsPageFindsPartsWhereItIsShown)
{
    Tab(0);
    Form.Image2->SetBounds(0, 0, 128, 128);
    EXPECT_EQ(Form.Image2->DestRect(), TRect(0, 0, 128, 128));
    // The button in the test picture's left quarter, LED 3 in its lower
    // right: both where the shrunk picture shows them.
    QTest::mouseMove(Form.Image2, QPoint(20, 20));
    EXPECT_EQ(Form.HoveredPart(), 0);
    QTest::mouseMove(Form.Image2, QPoint(100, 110));
    EXPECT_EQ(Form.HoveredPart(), 3);
}

TEST_F(RGBSwitchForm, PaletteColoursDroppedOnCellsColourTheSelectionOrTheCellAlone)
{
    Tab(1);
    Click(Form.Button5);
    ClickCell(1, 1, Qt::ControlModifier);
    ClickCell(2, 1, Qt::ControlModifier);
    ASSERT_EQ(Form.GridPanel7->Mask(), 0x30000u);
    // Blue onto a selected cell: both selected LEDs of level "4".
    Drag(Form.GridPanel2, Palette(4), Form.GridPanel7, GridCell(1, 1));
    EXPECT_EQ(Cell(48), (TRgb{ 0, 0, 255 }));
    EXPECT_EQ(Cell(51), (TRgb{ 0, 0, 255 }));
    EXPECT_EQ(Cell(54), (TRgb{ 0, 255, 0 }));
    // Green onto the reserve's LED 3, not selected: that cell alone.
    Drag(Form.GridPanel2, Palette(8), Form.GridPanel7, GridCell(3, 5));
    EXPECT_EQ(Cell(6), (TRgb{ 0, 255, 0 }));
    EXPECT_EQ(Cell(48), (TRgb{ 0, 0, 255 }));
    // A cell's colour onto another cell; onto itself nothing.
    Drag(Form.GridPanel7, GridCell(3, 5), Form.GridPanel7, GridCell(4, 5));
    EXPECT_EQ(Cell(9), (TRgb{ 0, 255, 0 }));
    Drag(Form.GridPanel7, GridCell(4, 5), Form.GridPanel7, GridCell(4, 5) + QPoint(12, 4));
    EXPECT_EQ(Changes, (std::vector<Change>(3, Change{ 0, 66 })));
    // No dialog was offered by any of the releases.
    EXPECT_TRUE(Dialogs.ColourRequests().empty());
}

TEST_F(RGBSwitchForm, PaletteDragsSwapColoursAndRefuseSwitchOff)
{
    Tab(1);
    constexpr int Off = TSwitchPaletteGrid::Off, White = Off + 1;
    const struct {
        int From, To;
        bool Cancel, Moved;
    } cases[] = { { 0, 3, false, true }, { Off, 2, false, false }, { 1, Off, false, false }, { 6, 7, true, false },
        { 5, White, false, true } };
    for (const auto& c : cases) {
        const auto before = Form.GridPanel2->Colours;
        Drag(Form.GridPanel2, Palette(c.From), Form.GridPanel2, Palette(c.To), c.Cancel);
        const auto& after = Form.GridPanel2->Colours;
        if (!c.Moved) {
            EXPECT_EQ(after, before) << c.From << ">" << c.To;
            continue;
        }
        EXPECT_EQ(after[c.To], before[c.From]) << c.From << ">" << c.To;
        EXPECT_EQ(after[c.From], before[c.To]) << c.From << ">" << c.To;
    }
    EXPECT_EQ(Form.GridPanel2->Colours[Off], 0u);
    EXPECT_TRUE(Changes.empty());
}

TEST_F(RGBSwitchForm, ADraggedColourShowsAsItsSquareWhereItIsTaken)
{
    Tab(1);
    QTest::mousePress(Form.GridPanel2, Qt::LeftButton, {}, Palette(0));
    QTest::mouseMove(Form.GridPanel2, Palette(0) + QPoint(6, 0));
    ASSERT_TRUE(TControlDrag::Dragging());
    QWidget* square = TControlDrag::ImageWindow();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size(), QSize(16, 16));
    const QImage picture = square->grab().toImage();
    EXPECT_EQ(picture.pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(0, 8), QColor(0, 0, 0));
    // Over a cell that takes it only the square shows; over a button the
    // pointer says no.
    QTest::mouseMove(Form.GridPanel7, GridCell(1, 2));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QTest::mouseMove(Form.Button5->Button(), QPoint(4, 4));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::keyClick(Form.Button5->Button(), Qt::Key_Escape);
    EXPECT_FALSE(TControlDrag::Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(Form.Button5->Button(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(Changes.empty());
}

TEST_F(RGBSwitchForm, ColoursDraggedOntoTheLargePictureGoToThePartUnderThePointer)
{
    Tab(0);
    Pick(Form.ComboBox3, 1); // level "4" alone
    // The test picture: LED 1 in the upper third, LED 3 in the lower.
    const QPoint led1(200, 40), led3(200, 220);
    Drag(Form.GridPanel2, Palette(0), Form.Image2, led3);
    EXPECT_EQ(Cell(54), (TRgb{ 255, 0, 0 }));
    // A part's colour onto another part; onto the part itself nothing.
    QTest::mouseMove(Form.Image2, led1);
    ASSERT_EQ(Form.HoveredPart(), 1);
    Drag(Form.Image2, led1, Form.Image2, led3);
    EXPECT_EQ(Cell(54), (TRgb{ 0, 255, 0 }));
    QTest::mouseMove(Form.Image2, led1);
    Drag(Form.Image2, led1, Form.Image2, led1 + QPoint(10, 10));
    EXPECT_EQ(Changes, (std::vector<Change>(2, Change{ 0, 66 })));
}

TEST_F(RGBSwitchForm, DragsFromTheLargePictureFollowOneAnotherAfterADrop)
{
    Tab(0);
    Pick(Form.ComboBox3, 1); // level "4" alone
    const QPoint led1(200, 40), led2(200, 130), led3(200, 220);
    PointerDrag(Form.GridPanel2, Palette(0), Form.Image2, led3);
    EXPECT_EQ(Cell(54), (TRgb{ 255, 0, 0 }));
    // From where the first went, as the pointer comes back to the picture.
    PointerDrag(Form.Image2, led3 + QPoint(10, 0), Form.Image2, led1);
    EXPECT_EQ(Cell(48), (TRgb{ 255, 0, 0 }));
    PointerDrag(Form.Image2, led2, Form.Image2, led3);
    EXPECT_EQ(Cell(54), Cell(51));
    EXPECT_NE(Cell(54), (TRgb{ 255, 0, 0 }));
    EXPECT_TRUE(Dialogs.ColourRequests().empty()) << "a release that ends a drag asks for no colour";
    EXPECT_EQ(Changes.size(), 3u);
}

TEST_F(RGBSwitchForm, HiddenGridsMirrorTheBasicColoursAndTickTheSimplePatterns)
{
    const TSwitchMirrorGrids& mirrors = Form.Mirrors();
    const TUstawieniaCentralki defaults = Form.Block();
    EXPECT_FALSE(mirrors.GridPanel14->isVisible());
    // The designed defaults follow both patterns.
    EXPECT_EQ(mirrors.LevelTick->CheckBox()->checkState(), Qt::Checked);
    EXPECT_EQ(mirrors.ReserveTick->CheckBox()->checkState(), Qt::Checked);
    EXPECT_EQ(mirrors.Level->Color(), 0x00FF00);
    EXPECT_EQ(mirrors.Reserve->Color(), 0x0000FF);
    EXPECT_EQ(mirrors.Gas->Color(), 0xFFB450);
    // One LED off the pattern greys the tick of its kind only.
    const struct {
        int Offset;
        TRgb Colour;
        bool Levels, Reserve;
    } cases[] = { { 6, { 255, 0, 0 }, true, false }, { 12 + 3, { 0, 255, 0 }, false, true },
        { 24 + 6, { 0, 255, 0 }, false, true }, { 36 + 3, { 0, 0, 255 }, false, true },
        { 48 + 9, { 0, 254, 0 }, false, true }, { 60, { 1, 2, 3 }, true, true } };
    for (const auto& c : cases) {
        TUstawieniaCentralki block = defaults;
        StoreColour(block, c.Offset, c.Colour);
        Form.LoadSwitchSettingsBlock(block);
        EXPECT_EQ(mirrors.LevelTick->CheckBox()->checkState() == Qt::Checked, c.Levels) << c.Offset;
        EXPECT_EQ(mirrors.ReserveTick->CheckBox()->checkState() == Qt::Checked, c.Reserve) << c.Offset;
    }
    EXPECT_EQ(mirrors.Petrol->Color(), 0x030201);
}

TEST_F(RGBSwitchForm, ThemeAppliesItsColours)
{
    TRGBSwitchForm::TThemeRecord theme{ QStringLiteral("Plain"), {} };
    theme.Colours.fill(7);
    Form.Themes = { theme };
    Form.FillThemeList();
    EXPECT_FALSE(Form.Button1->Enabled());
    QTest::mouseClick(Form.ListView1, Qt::LeftButton, {}, Mid(Form.ListView1->ItemRect(0)));
    ASSERT_TRUE(Form.Button1->Enabled());
    Click(Form.Button1);
    EXPECT_EQ(Cell(63), (TRgb{ 7, 7, 7 }));
    EXPECT_EQ(Changes, (std::vector<Change>{ { 0, 66 } }));
}

TEST_F(RGBSwitchForm, PaletteSwitchOffCannotBeRecoloured)
{
    QTest::mouseClick(Form.GridPanel2, Qt::RightButton, {}, Mid(Form.GridPanel2->CellRect(TSwitchPaletteGrid::Off)));
    EXPECT_TRUE(Dialogs.ColourRequests().empty());
    QTest::mouseClick(Form.GridPanel2, Qt::LeftButton, {}, Mid(Form.GridPanel2->CellRect(TSwitchPaletteGrid::Off)));
    EXPECT_FALSE(Form.Button10->Enabled());
    Dialogs.AnswerColour(0x123456);
    QTest::mouseClick(Form.GridPanel2, Qt::RightButton, {}, Mid(Form.GridPanel2->CellRect(3)));
    EXPECT_EQ(Form.GridPanel2->Colours[3], 0x123456u);
}

TEST_F(RGBSwitchForm, DroppedFilesGoToTheCallbackInOrder)
{
    std::vector<std::pair<QString, int>> dropped;
    Form.OnFileDropped = [&](const QString& Name, int Index) { dropped.emplace_back(Name, Index); };
    QMimeData data;
    data.setUrls(
        { QUrl::fromLocalFile("/tmp/a.ini"), QUrl::fromLocalFile("/tmp/b.ini"), QUrl::fromLocalFile("/tmp/c.ini") });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&Form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&Form, &drop);
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(dropped[0], std::make_pair(QStringLiteral("/tmp/a.ini"), 0));
    EXPECT_EQ(dropped[2].second, 2);
}

TEST_F(RGBSwitchForm, TabSetKeysStopOrGoRound)
{
    const struct {
        Qt::Key Key;
        int From, To;
    } cases[] = { { Qt::Key_Right, 1, 1 }, { Qt::Key_PageUp, 0, 1 }, { Qt::Key_Up, 1, 0 }, { Qt::Key_Down, 0, 1 },
        { Qt::Key_Left, 0, 0 }, { Qt::Key_PageDown, 1, 0 }, { Qt::Key_End, 0, 1 }, { Qt::Key_Home, 1, 0 } };
    for (const auto& c : cases) {
        Tab(c.From);
        Key(Form.TabSet1->Bar(), c.Key);
        EXPECT_EQ(Form.TabSet1->TabIndex(), c.To) << c.Key;
        EXPECT_EQ(Form.GridPanel7->isVisible(), c.To == 1) << c.Key;
    }
}

TEST_F(RGBSwitchForm, PanelTypesShowTheirAreas)
{
    Form.SetPanelType(0);
    EXPECT_TRUE(Form.GridPanel39->isVisible());
    EXPECT_FALSE(Form.GridPanel40->isVisible());
    EXPECT_FALSE(Form.GridPanel18->isVisible());
    EXPECT_FALSE(Form.GridPanel23->isVisible());
    Form.ShowAdminPanels();
    EXPECT_TRUE(Form.GridPanel40->isVisible());
    Form.SetPanelType(1);
    EXPECT_TRUE(Form.GridPanel33->isVisible());
    EXPECT_TRUE(Form.pnlCentralkaMelodia->isVisible());
    EXPECT_TRUE(Form.GroupBox6->isVisible());
    EXPECT_FALSE(Form.TabSet1->isVisible());
    // The settings reach across the palette's room while it is hidden, and
    // stand beside it on an RGB panel.
    const int paletteRight = Form.GridPanel23->geometry().right();
    EXPECT_EQ(Form.GroupBox3->geometry().right(), paletteRight);
    Form.SetPanelType(2);
    EXPECT_TRUE(Form.GridPanel23->isVisible());
    EXPECT_LT(Form.GroupBox3->geometry().right(), Form.GridPanel23->geometry().left());
    Form.SetPanelType(0);
    EXPECT_EQ(Form.GroupBox3->geometry().right(), paletteRight);
}

} // namespace
