/*
 * Edits the settings of a fuel switch, held in one byte block, FBlock: the LED colours first, then
 * brightness, volume and sound. The constructor builds the columns, stores defaults and loads them
 * into the controls. From then on a handler changes its bits in FBlock, reports the touched range
 * through NotifySettingsChanged and refreshes what depends on it, while LoadSwitchSettingsBlock
 * goes the other way, from a block to the controls. SetPanelType chooses which set of controls is
 * visible, and ShowTab switches the two pages of the RGB set.
 */
#include "pages/TRGBSwitchForm.h"

#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "pages/FormParts.h"
#include "pages/SwitchColourEditing.h"
#include "pages/TSwitchColourGrid.h"
#include "pages/TSwitchMirrorGrids.h"
#include "pages/TSwitchPaletteGrid.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TScrollBar.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/VirtualKeys.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTabBar>
#include <QUrl>

using FormParts::Make;
using FormParts::Place;
using Vcl::Morvctrls::TSpinner;
using namespace SwitchColours;

namespace {

constexpr int FormWidth = 860, FormHeight = 468;
// Between the settings and the palette.
constexpr int ColumnGap = 6;
// These bytes are packed. Byte 66 holds the brightness in its low seven bits and the automatic
// mode in bit 7, byte 67 the volume in its low three bits and the intro in bit 7, byte 68 the
// event code in its low half and the signal number in its high half. A write to one part has to
// keep the others.
constexpr int ByteBrightness = 66, ByteVolume = 67, ByteSound = 68;
// Bytes 0 to 65 are 22 colours of three bytes; this is the length reported when a theme replaces
// them.
constexpr int ColourBytes = 66;
constexpr int Petrol = 5; // the small preview's "petrol" item
// Sound-event items and their codes; code 2 has no item.
constexpr std::array<int, 4> EventCodes{ 0, 1, 3, 4 };
constexpr int FirstTag = 514;
constexpr int RowHeight = 58;
constexpr int EditorRowHeight = 32;

// Tags of the texts: section 6 by the component's Tag.
enum Tag : int {
    // The values count up from 514 without gaps, TagUse being 515 and TagPreview 516. A tag put in
    // the middle would renumber those after it and pair them with the wrong texts.
    TagThemes = FirstTag,
    TagUse,
    TagPreview,
    TagSettings,
    TagBasic,
    TagAdvanced,
    TagPetrol,
    TagGas,
    TagCombined,
    TagReserve,
    TagButton,
    TagLevel,
    TagEvent,
    TagSignal,
    TagTest,
    TagVolume,
    TagBrightness,
    TagAuto,
    TagIntro,
    TagSound,
    TagSwitchTest,
    TagSoundTest,
    TagFactory,
    TagSave,
    TagLoad,
    TagPalette,
    TagChoose,
    TagApply,
    TagSelection,
    TagNone,
    TagAll,
    TagInvert,
    TagCombine,
    TagEdit,
    TagValue,
    TagSaturation,
    TagHue,
    TagOff,
    TagEventOff,
    TagEventButton,
    TagEventError,
    TagEventNoGas,
    TagSignal1,
    TagSignal2,
    TagSignal3,
    TagSignal4,
    TagSignal5,
    TagLevelHint,
};

TPanel* Area(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height)
{
    TPanel* panel = FormParts::Bare(Owner, Parent, Name);
    panel->SetBounds(Left, Top, Width, Height);
    return panel;
}

// The spinner keeps a raw position and shows it times Multiplier as a whole number: with Max 4 and
// Multiplier 25, position 3 reads 75. The handlers and the block work with the raw position.
TSpinner* Spin(TComponent* Owner, TWinControl* Parent, const char* Name, int Max, double Multiplier, int Left, int Top,
    int Width = 86)
{
    auto* spinner = Place<TSpinner>(Owner, Parent, Name, 0, QString(), Left, Top, Width, 24);
    spinner->SetMin(0);
    spinner->SetMax(Max);
    spinner->SetValueMultiplier(Multiplier);
    spinner->SetFormat(QStringLiteral("0"));
    spinner->SetSensitivity(0.5);
    return spinner;
}

TScrollBar* Bar(TComponent* Owner, TWinControl* Parent, const char* Name, int Max, int LargeChange, int Left, int Top)
{
    auto* bar = Place<TScrollBar>(Owner, Parent, Name, 0, QString(), Left, Top, 120, 20);
    bar->SetMax(Max);
    bar->SetLargeChange(LargeChange);
    return bar;
}

TLabel* Label(TComponent* Owner, TWinControl* Parent, int Tag, const QString& Text, int Left, int Top, int Width)
{
    return Place<TLabel>(Owner, Parent, "", Tag, Text, Left, Top, Width, 17);
}

const QStringList Melodies{ QStringLiteral("M1 Allegro"), QStringLiteral("M2 Andante"), QStringLiteral("M3 Arpeggio"),
    QStringLiteral("M4 Cadenza"), QStringLiteral("M5 Fanfara"), QStringLiteral("M6 Marcato"),
    QStringLiteral("M7 Rondo"), QStringLiteral("M8 Scherzo"), QStringLiteral("M9 Staccato"),
    QStringLiteral("M10 Vivace") };

// A speaker with its sound waves, or with a cross beside it when silent.
QImage SpeakerSign(bool Audible)
{
    QImage image(24, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.6));
    painter.setBrush(QColor(40, 40, 40));
    const QPointF body[] = { { 2, 7 }, { 6, 7 }, { 11, 2 }, { 11, 18 }, { 6, 13 }, { 2, 13 } };
    painter.drawPolygon(body, 6);
    painter.setBrush(Qt::NoBrush);
    if (Audible) {
        // Qt counts arc angles in sixteenths of a degree, so both waves run from -50 to +50
        // degrees and open to the right.
        painter.drawArc(QRectF(9, 5, 7, 10), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(9, 1, 13, 18), -50 * 16, 100 * 16);
    } else {
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(QPointF(15, 6), QPointF(22, 14));
        painter.drawLine(QPointF(22, 6), QPointF(15, 14));
    }
    return image;
}

// Refills a list and keeps the choice: the index is read before the items go and set again after.
// It is the place in the list that is kept, not the text, so a translated list needs its items in
// the same order.
void Fill(TComboBox* Combo, const QStringList& Items)
{
    const int index = Combo->ItemIndex();
    Combo->ClearItems();
    for (const QString& item : Items)
        Combo->AddItem(item, 0);
    Combo->SetItemIndex(index);
}

} // namespace

TRGBSwitchForm::TRGBSwitchForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("RGBSwitchForm"));
    SetCaption(QStringLiteral("Настройки переключателя"));
    resize(FormWidth, FormHeight);
    setAcceptDrops(true);
    // GroupBox3 is made in BuildMiddle and serves as parent in BuildOlderPanels and for the mirror
    // grids, so those two have to come after it.
    BuildLeftColumn();
    BuildMiddle();
    BuildOlderPanels();
    BuildRightColumn();
    FMirrors = std::make_unique<TSwitchMirrorGrids>(this, GroupBox3);
    BindColourDrags();
    // The designed defaults: green levels, a red reserve, a light blue gas
    // button, full manual brightness and full volume.
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < level; ++led)
            StoreColour(FBlock, level * 12 + led * 3, { 0, 255, 0 });
    // The reserve is row 0 of the colours. A row is 12 bytes, four LEDs of three, so the loops
    // above put the second LED of level 2 at 2 * 12 + 1 * 3 = 27.
    StoreColour(FBlock, 0, { 255, 0, 0 });
    StoreColour(FBlock, 63, { 80, 180, 255 });
    FBlock[ByteBrightness] = 127;
    FBlock[ByteVolume] = 4;
    // Has to precede the choices below: the lists have no items to choose from until Translate
    // fills them, here with the built-in texts.
    Translate(nullptr);
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(1);
    ComboBox3->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    // Brings the controls in line with the defaults stored above, through the same path as a block
    // that comes from outside.
    LoadSwitchSettingsBlock(FBlock);
}

// Defined here, where TSwitchMirrorGrids is a complete type, as the unique_ptr in FMirrors needs
// for deleting it.
TRGBSwitchForm::~TRGBSwitchForm() = default;

void TRGBSwitchForm::BuildLeftColumn()
{
    GroupBox1 = Place<TGroupBox>(this, this, "GroupBox1", TagThemes, QStringLiteral("Композиции"), 6, 4, 160, 196);
    ListView1 = Place<TListBox>(this, GroupBox1, "ListView1", 0, QString(), 8, 20, 144, 134);
    ListView1->OnClick = TNotifyEvent(this, &TRGBSwitchForm::ThemeSelected);
    // A double click and the button run the same handler; a single click just decides whether the
    // button may be pressed.
    ListView1->OnDblClick = TNotifyEvent(this, &TRGBSwitchForm::ThemeClick);
    Button1 = Place<TButton>(this, GroupBox1, "Button1", TagUse, QStringLiteral("Применить"), 8, 160, 144, 28);
    Button1->SetEnabled(false);
    Button1->OnClick = TNotifyEvent(this, &TRGBSwitchForm::ThemeClick);
    GroupBox6 = Place<TGroupBox>(this, this, "GroupBox6", TagPreview, QStringLiteral("Просмотр"), 6, 204, 160, 150);
    Image1 = Place<TImage>(this, GroupBox6, "Image1", 0, QString(), 32, 18, 96, 96);
    Image1->SetCenter(true);
    ComboBox1 = Place<TComboBox>(this, GroupBox6, "ComboBox1", 0, QString(), 8, 118, 144, 24);
    ComboBox1->OnChange = TNotifyEvent(this, &TRGBSwitchForm::ComboBox1Change);
    GridPanel18 = Area(this, this, "GridPanel18", 6, 378, 160, 86);
    Button7 = Place<TButton>(this, GridPanel18, "Button7", TagFactory, QStringLiteral("Заводские настройки"), 0, 0, 160,
        26);
    Button4 = Place<TButton>(this, GridPanel18, "Button4", TagSave, QStringLiteral("Сохранить ..."), 0, 30, 160, 26);
    Button3 = Place<TButton>(this, GridPanel18, "Button3", TagLoad, QStringLiteral("Загрузить ..."), 0, 60, 160, 26);
}

void TRGBSwitchForm::BuildMiddle()
{
    GroupBox3 = Place<TGroupBox>(this, this, "GroupBox3", TagSettings, QStringLiteral("Настройки"), 172, 4, 400, 460);
    TabSet1 = Place<TTabSet>(this, GroupBox3, "TabSet1", 0, QString(), 8, 18, 384, 24);
    TabSet1->OnChange = TClosure<void(TObject*, int, bool&)>(this, &TRGBSwitchForm::TabSet1Change);
    FTabBar = TabSet1->Bar();
    // Key presses on the tab bar reach eventFilter first, which moves between the tabs by its own
    // rules.
    FTabBar->installEventFilter(this);
    Panel101 = Area(this, GroupBox3, "Panel101", 8, 44, 384, 262);
    Image2 = Place<TImage>(this, Panel101, "Image2", 0, QString(), 0, 3, 256, 256);
    Image2->SetCenter(true);
    // A page smaller than the picture shows it whole.
    Image2->SetProportional(true);
    Image2->setMouseTracking(true);
    Image2->OnMouseMove = TMouseMoveEvent(this, &TRGBSwitchForm::Image2MouseMove);
    Image2->OnMouseDown = TMouseEvent(this, &TRGBSwitchForm::Image2MouseDown);
    Image2->OnMouseUp = TMouseEvent(this, &TRGBSwitchForm::Image2MouseUp);
    Image2->OnMouseLeave = TNotifyEvent(this, &TRGBSwitchForm::Image2MouseLeave);
    Label(this, Panel101, TagButton, QStringLiteral("Кнопка"), 262, 6, 122);
    ComboBox2 = Place<TComboBox>(this, Panel101, "ComboBox2", 0, QString(), 262, 24, 122, 24);
    ComboBox2->OnChange = TNotifyEvent(this, &TRGBSwitchForm::ChooserChange);
    Label(this, Panel101, TagLevel, QStringLiteral("Уровень"), 262, 58, 122);
    ComboBox3 = Place<TComboBox>(this, Panel101, "ComboBox3", 0, QString(), 262, 76, 122, 24);
    ComboBox3->SetDroppedWidth(160);
    ComboBox3->OnChange = TNotifyEvent(this, &TRGBSwitchForm::ChooserChange);
    // The grid takes exactly the place of Panel101, and the chosen tab decides which of the two is
    // visible.
    GridPanel7 = Place<TSwitchColourGrid>(this, GroupBox3, "GridPanel7", 0, QString(), 8, 44, 384, 262);
    GridPanel7->SetVisible(false);
    // CheckBox1 is created later, in BuildRightColumn. The lambda reads it when the grid asks, so
    // the grid must not ask before the constructor has come that far.
    GridPanel7->Combining = [this] { return CheckBox1->Checked(); };
    GridPanel7->OnSelectionChanged = [this] {
        UpdateHsvSpinners();
        if (Panel101->Visible())
            RenderDetailPreview();
    };
    // Row 0, the button row, maps to the petrol item, and rows 1 to 5 map to items 0 to 4.
    // MarkPreviewRow does the reverse, so both have to change together.
    GridPanel7->OnRowShown = [this](int Row) {
        ComboBox1->SetItemIndex(Row == 0 ? Petrol : Row - 1);
        ComboBox1Change(ComboBox1);
    };
    GridPanel7->OnChooseColour = [this](int Column, int Row) { ChooseCellColour(Column, Row); };
    GridPanel7->OnPageStep = [this](int Step) {
        // Adding 2 keeps the remainder from going negative: a step of -1 from tab 0 gives (0 - 1 +
        // 2) % 2 = 1, so paging wraps round.
        ShowTab((TabSet1->TabIndex() + Step + 2) % 2);
        GridPanel7->setFocus();
    };
    BuildSoundAndLevels(312);
}

void TRGBSwitchForm::BuildSoundAndLevels(int Top)
{
    Panel103 = Area(this, GroupBox3, "Panel103", 8, Top, 384, 50);
    Label(this, Panel103, TagEvent, QStringLiteral("Событие"), 0, 0, 160);
    ComboBox4 = Place<TComboBox>(this, Panel103, "ComboBox4", 0, QString(), 0, 18, 160, 24);
    ComboBox4->OnChange = TNotifyEvent(this, &TRGBSwitchForm::SoundChange);
    Label(this, Panel103, TagSignal, QStringLiteral("Сигнал"), 166, 0, 150);
    ComboBox5 = Place<TComboBox>(this, Panel103, "ComboBox5", 0, QString(), 166, 18, 150, 24);
    ComboBox5->SetDroppedWidth(200);
    ComboBox5->OnChange = TNotifyEvent(this, &TRGBSwitchForm::SoundChange);
    Button12 = Place<TButton>(this, Panel103, "Button12", TagTest, QStringLiteral("Тест"), 322, 17, 62, 26);
    // Volume over brightness, each a bar with its spinner beside it.
    Panel102 = Area(this, GroupBox3, "Panel102", 8, Top + 52, 384, 86);
    Label(this, Panel102, TagVolume, QStringLiteral("Громкость, %"), 0, 0, 200);
    ScrollBar2 = Bar(this, Panel102, "ScrollBar2", 4, 1, 0, 18);
    Spinner5 = Spin(this, Panel102, "Spinner5", 4, 25, 126, 16, 70);
    Button11 = Place<TButton>(this, Panel102, "Button11", TagTest, QStringLiteral("Тест"), 202, 15, 60, 26);
    Panel104 = Place<TImage>(this, Panel102, "Panel104", 0, QString(), 268, 16, 28, 24);
    Panel104->SetCenter(true);
    CheckBox41 = Place<TCheckBox>(this, Panel102, "CheckBox41", TagIntro, QStringLiteral("Интро"), 304, 19, 80, 18);
    Label(this, Panel102, TagBrightness, QStringLiteral("Яркость, %"), 0, 44, 200);
    ScrollBar1 = Bar(this, Panel102, "ScrollBar1", 127, 10, 0, 64);
    // Bar and spinner share the raw range 0 to 127, so LevelScroll can pass a position across
    // unchanged. The factor touches just the number shown: position 64 reads as 50.
    Spinner4 = Spin(this, Panel102, "Spinner4", 127, 100.0 / 127, 126, 62, 70);
    CheckBox40 = Place<TCheckBox>(this, Panel102, "CheckBox40", TagAuto, QStringLiteral("Авто"), 202, 65, 80, 18);
    CheckBox40->OnClick = TNotifyEvent(this, &TRGBSwitchForm::CheckBox40Click);
    for (Vcl::Morvctrls::TSpinner* spinner : { Spinner4, Spinner5 })
        spinner->OnScroll = TScrollEvent(this, &TRGBSwitchForm::LevelScroll);
    for (TScrollBar* bar : { ScrollBar1, ScrollBar2 }) {
        bar->OnScroll = TScrollEvent(this, &TRGBSwitchForm::LevelScroll);
        bar->OnKeyDown = TKeyEvent(this, &TRGBSwitchForm::LevelBarKeyDown);
        bar->OnMouseWheel = TMouseWheelEvent(this, &TRGBSwitchForm::LevelBarWheel);
    }
}

void TRGBSwitchForm::BuildOlderPanels()
{
    GridPanel33 = Area(this, GroupBox3, "GridPanel33", 8, 22, 384, 3 * RowHeight);
    // Rows stack from the top, so a hidden one leaves no gap.
    pnlCentralkaMelodia = FormParts::Band(this, GridPanel33, "pnlCentralkaMelodia", RowHeight);
    Label(this, pnlCentralkaMelodia, TagSound, QStringLiteral("Звук"), 0, 0, 200);
    ComboCentralkaMelodia
        = Place<TComboBox>(this, pnlCentralkaMelodia, "ComboCentralkaMelodia", 0, QString(), 0, 18, 200, 24);
    QStringList tunes{ QStringLiteral("0: (N/O)"), QStringLiteral("1: C6."), QStringLiteral("2: C7-"),
        QStringLiteral("3: C7--"), QStringLiteral("4: G7- G6-") };
    // These eight fill the list up to 16 entries, so that an item's index equals the number in its
    // text. ComboFlat1 below starts at 1, so there the index is one less than the number.
    for (int i = 5; i <= 12; ++i)
        tunes << QStringLiteral("%1: (N/D)").arg(i);
    tunes << QStringLiteral("13: Allegro") << QStringLiteral("14: Rondo") << QStringLiteral("15: Vivace");
    Fill(ComboCentralkaMelodia, tunes);
    ComboCentralkaMelodia->SetItemIndex(0);
    // Spinner and Test refer to members, so one call makes a row and stores both of its controls.
    const auto stepRow = [this](const char* Name, int Tag, const QString& Text, TSpinner*& Spinner,
                             const char* SpinnerName, TButton*& Test, const char* TestName) {
        TPanel* row = FormParts::Band(this, GridPanel33, Name, RowHeight);
        Label(this, row, Tag, Text, 0, 0, 200);
        Spinner = Spin(this, row, SpinnerName, 4, 25, 0, 18);
        Test = Place<TButton>(this, row, TestName, TagTest, QStringLiteral("Тест"), 92, 17, 70, 26);
    };
    stepRow("pnlCentralkaJasnosc", TagBrightness, QStringLiteral("Яркость, %"), SpinCentralkaJasnosc,
        "SpinCentralkaJasnosc", btnCentralkaJasnoscTest, "btnCentralkaJasnoscTest");
    stepRow("pnlCentralkaGlosnosc", TagVolume, QStringLiteral("Громкость, %"), SpinCentralkaGlosnosc,
        "SpinCentralkaGlosnosc", btnCentralkaGlosnoscTest, "btnCentralkaGlosnoscTest");
    GridPanel39 = Area(this, GroupBox3, "GridPanel39", 8, 22, 384, 3 * RowHeight + EditorRowHeight);
    GridPanel40 = FormParts::Band(this, GridPanel39, "GridPanel40", RowHeight);
    Label(this, GridPanel40, TagSound, QStringLiteral("Звук"), 0, 0, 200);
    ComboFlat1 = Place<TComboBox>(this, GridPanel40, "ComboFlat1", 0, QString(), 0, 18, 200, 24);
    Fill(ComboFlat1,
        { QStringLiteral("1: C6."), QStringLiteral("2: C7-"), QStringLiteral("3: C7--"), QStringLiteral("4: G7-- G6--"),
            QStringLiteral("5: G7- G6-") });
    ComboFlat1->SetItemIndex(0);
    TPanel* switchTest = FormParts::Band(this, GridPanel39, "GridPanel41", RowHeight);
    Label(this, switchTest, TagSwitchTest, QStringLiteral("Тест переключателя"), 0, 0, 240);
    BitBtn1 = Place<TBitBtn>(this, switchTest, "BitBtn1", TagTest, QStringLiteral("Тест"), 0, 18, 120, 28);
    GridPanel42 = FormParts::Band(this, GridPanel39, "GridPanel42", RowHeight);
    Label(this, GridPanel42, TagSoundTest, QStringLiteral("Тест звука"), 0, 0, 240);
    BitBtn2 = Place<TBitBtn>(this, GridPanel42, "BitBtn2", TagTest, QStringLiteral("Тест"), 0, 18, 120, 28);
    Panel105 = FormParts::Band(this, GridPanel39, "Panel105", EditorRowHeight);
    // Both panels start at the same place in GroupBox3, over the RGB controls, so they begin
    // hidden until SetPanelType shows the one that fits.
    GridPanel33->SetVisible(false);
    GridPanel39->SetVisible(false);
    // The older panels' sound choices are the administrator's.
    pnlCentralkaMelodia->SetVisible(false);
    GridPanel40->SetVisible(false);
}

void TRGBSwitchForm::ShowAdminPanels()
{
    // This row and the next one sit inside GridPanel39 and GridPanel33, so they appear on screen
    // just when SetPanelType has made their parent visible.
    GridPanel40->SetVisible(true);
    pnlCentralkaMelodia->SetVisible(true);
    Panel102->SetVisible(FPanelType == 2);
    Panel103->SetVisible(FPanelType == 2);
}

void TRGBSwitchForm::BuildRightColumn()
{
    GridPanel23 = Area(this, this, "GridPanel23", 578, 4, 276, 460);
    auto* palette = Place<TGroupBox>(this, GridPanel23, "GroupBox2", TagPalette, QStringLiteral("Палитра цветов"), 0, 0,
        276, 196);
    GridPanel2 = Place<TSwitchPaletteGrid>(this, palette, "GridPanel2", 0, QString(), 8, 20, 260, 132);
    GridPanel2->OnApply = [this] { Button9Click(this); };
    GridPanel2->OnEdit = [this](int Index) { EditPaletteColour(Index); };
    GridPanel2->OnCursorMoved = [this] { Button10->SetEnabled(GridPanel2->Cursor() != TSwitchPaletteGrid::Off); };
    Button10 = Place<TButton>(this, palette, "Button10", TagChoose, QStringLiteral("Выбрать ..."), 8, 160, 126, 26);
    Button10->OnClick = TNotifyEvent(this, &TRGBSwitchForm::Button10Click);
    Button9 = Place<TButton>(this, palette, "Button9", TagApply, QStringLiteral("Установить"), 142, 160, 126, 26);
    Button9->OnClick = TNotifyEvent(this, &TRGBSwitchForm::Button9Click);
    GroupBoxSelection
        = Place<TGroupBox>(this, GridPanel23, "GroupBox4", TagSelection, QStringLiteral("Выделение"), 0, 202, 276, 96);
    Button5 = Place<TButton>(this, GroupBoxSelection, "Button5", TagNone, QStringLiteral("Ничего"), 8, 20, 82, 26);
    Button6 = Place<TButton>(this, GroupBoxSelection, "Button6", TagAll, QStringLiteral("Все"), 96, 20, 82, 26);
    Button2
        = Place<TButton>(this, GroupBoxSelection, "Button2", TagInvert, QStringLiteral("Обратить"), 184, 20, 84, 26);
    for (TButton* button : { Button5, Button6, Button2 })
        button->OnClick = TNotifyEvent(this, &TRGBSwitchForm::SelectionButtonClick);
    CheckBox1 = Place<TCheckBox>(this, GroupBoxSelection, "CheckBox1", TagCombine,
        QStringLiteral("Объединять выделения"), 8, 58, 260, 20);
    CheckBox1->SetChecked(true);
    GroupBoxHsv = Place<TGroupBox>(this, GridPanel23, "GroupBox5", TagEdit, QStringLiteral("Правка"), 0, 304, 276, 140);
    // The three arrays and HsvSpinners share one order, value, saturation, hue, which is why index
    // 2 is singled out below.
    const int tags[] = { TagValue, TagSaturation, TagHue };
    const QString texts[]
        = { QStringLiteral("Яркость, %"), QStringLiteral("Насыщенность, %"), QStringLiteral("Оттенок, °") };
    const char* names[] = { "Spinner1", "Spinner2", "Spinner3" };
    for (int i = 0; i < 3; ++i) {
        Label(this, GroupBoxHsv, tags[i], texts[i], 8, 26 + i * 36, 150);
        // Value and saturation run to 255 and read as percent, 255 * 0.392 being 99.96, shown as
        // 100. The hue counts half degrees, 719 * 0.5 = 359.5, and also goes below zero, so the
        // minimum of 0 that Spin sets is replaced on the next line.
        HsvSpinners[i] = Spin(this, GroupBoxHsv, names[i], i == 2 ? 719 : 255, i == 2 ? 0.5 : 0.392, 160, 22 + i * 36);
        HsvSpinners[i]->SetMin(i == 2 ? -719 : 0);
        HsvSpinners[i]->OnScroll = TScrollEvent(this, &TRGBSwitchForm::SpinnerHSVScroll);
    }
}

void TRGBSwitchForm::Translate(TModulJezyka* Language)
{
    // TranslateForm handles the components; list items, tab names and grid texts are not
    // components of their own and are looked up one by one below.
    if (Language)
        Language->TranslateForm(this);
    const auto text = [Language](int Tag, const char* Fallback) {
        // A tag without a translation falls back to the built-in text, the same as when there is
        // no language.
        const QString found = Language ? Language->GetTagCaption(Tag) : QString();
        return found.isEmpty() ? QString::fromUtf8(Fallback) : found;
    };
    const QString petrol = text(TagPetrol, "Бензин"), gas = text(TagGas, "Газ"), reserve = text(TagReserve, "Резерв");
    // Read before the tabs are replaced and put back afterwards; -1, no tab chosen, becomes 0.
    const int tab = std::max(TabSet1->TabIndex(), 0);
    TabSet1->SetTabs({ text(TagBasic, "Основные"), text(TagAdvanced, "Расширенные") });
    TabSet1->SetTabIndex(tab);
    const QStringList levels{ QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") };
    // Other methods rely on this order: petrol has to be item 5, and GetPreviewLevel works out the
    // level from the index.
    Fill(ComboBox1, levels + QStringList{ reserve, petrol });
    Fill(ComboBox2, { petrol, gas });
    Fill(ComboBox3, QStringList{ text(TagCombined, "Общий вид") } + levels + QStringList{ reserve });
    // The items match EventCodes one for one and in order, as the index is what links a text to
    // its code.
    Fill(ComboBox4,
        { text(TagEventOff, "Выключено"), text(TagEventButton, "Кнопка"), text(TagEventError, "Ошибка"),
            text(TagEventNoGas, "Нет газа") });
    // Five signals and ten melodies make 15 items. Stored as index + 1 they run from 1 to 15,
    // which just fits the four bits they have in the sound byte.
    Fill(ComboBox5,
        QStringList{ text(TagSignal1, "Кнопка (по умолчанию)"), text(TagSignal2, "Короткий сигнал"),
            text(TagSignal3, "Ошибка (по умолчанию)"), text(TagSignal4, "Пустой бак (по умолчанию)"),
            text(TagSignal5, "Длинный сигнал") }
            + Melodies);
    GridPanel7->SetTexts({ text(TagButton, "Кнопка"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                             QStringLiteral("1"), reserve },
        petrol, gas);
    GridPanel2->SetOffText(text(TagOff, "Погасить"));
    FReserveHint = reserve;
    FLevelHint = text(TagLevelHint, "Уровень газа");
}

void TRGBSwitchForm::SetPanelType(int Type)
{
    if (Type == FPanelType)
        return;
    FPanelType = Type;
    // Type 2 brings the themes, tabs and palette, type 1 shows GridPanel33 and type 0 shows
    // GridPanel39, the last without the buttons for factory settings, saving and loading.
    const bool rgb = Type == 2;
    GroupBox1->SetVisible(rgb);
    TabSet1->SetVisible(rgb);
    Panel101->SetVisible(rgb && TabSet1->TabIndex() == 0);
    GridPanel7->SetVisible(rgb && TabSet1->TabIndex() == 1);
    Panel102->SetVisible(rgb);
    Panel103->SetVisible(rgb);
    GridPanel23->SetVisible(rgb);
    GridPanel33->SetVisible(Type == 1);
    GridPanel39->SetVisible(Type == 0);
    GridPanel18->SetVisible(Type == 1 || rgb);
    GroupBox6->SetVisible(Type == 1 || (rgb && TabSet1->TabIndex() == 1));
    // Without the palette's column the settings take its room too.
    const int settingsRight = rgb ? GridPanel23->Left() - ColumnGap : GridPanel23->Left() + GridPanel23->Width();
    // As built, GroupBox3 starts at 172: with the palette its width is 578 - 6 - 172 = 400,
    // without it 578 + 276 - 172 = 682.
    GroupBox3->SetBounds(GroupBox3->Left(), GroupBox3->Top(), settingsRight - GroupBox3->Left(), GroupBox3->Height());
    // ShowTab makes one of the RGB pages visible whatever the type is, so it may run here for type
    // 2 alone.
    if (rgb)
        ShowTab(TabSet1->TabIndex());
    RenderPreview(false);
}

void TRGBSwitchForm::ShowTab(int Tab)
{
    TabSet1->SetTabIndex(Tab);
    Panel101->SetVisible(Tab == 0);
    GridPanel7->SetVisible(Tab == 1);
    // Selection, HSV editing and the apply button work on cells of the colour grid, so they go
    // with the second tab; the palette itself stays for both.
    GroupBoxHsv->SetVisible(Tab == 1);
    GroupBoxSelection->SetVisible(Tab == 1);
    Button9->SetVisible(Tab == 1);
    GroupBox6->SetVisible(Tab == 1 || FPanelType == 1);
    UpdateHsvSpinners();
    if (Tab == 0)
        RenderDetailPreview();
}

void TRGBSwitchForm::TabSet1Change(TObject*, int NewTab, bool& AllowChange)
{
    if (AllowChange)
        ShowTab(NewTab);
}

bool TRGBSwitchForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (FTabBar == nullptr || Watched != FTabBar || Event->type() != QEvent::KeyPress)
        return TForm::eventFilter(Watched, Event);
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Right and Page Up stop at the last tab, Left and Page Down at the first, while Up and Down
    // wrap round: with two tabs, Up on tab 1 goes to tab 0, but Right stays at 1.
    const int last = TabSet1->TabCount() - 1, tab = TabSet1->TabIndex();
    int target = -1;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageUp:
        target = std::min(tab + 1, last);
        break;
    case Qt::Key_Left:
    case Qt::Key_PageDown:
        target = std::max(tab - 1, 0);
        break;
    case Qt::Key_Up:
        target = tab >= last ? 0 : tab + 1;
        break;
    case Qt::Key_Down:
        target = tab <= 0 ? last : tab - 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        return TForm::eventFilter(Watched, Event);
    }
    if (target != tab && target >= 0)
        ShowTab(target);
    // True even when the tab did not change, so that the bar does not act on the same key once
    // more.
    return true;
}

void TRGBSwitchForm::showEvent(QShowEvent* Event)
{
    TForm::showEvent(Event);
    // Other types are left out because ShowTab would bring up an RGB page over their own panel.
    if (FPanelType == 2)
        ShowTab(TabSet1->TabIndex());
}

void TRGBSwitchForm::LoadSwitchSettingsBlock(const TUstawieniaCentralki& Block)
{
    FBlock = Block;
    // Setting positions and checks can run the controls' handlers. While FLoading is true these
    // return at once, so the block just received is neither altered nor reported back.
    FLoading = true;
    // The intro is the main window's: showing it sends nothing.
    const TNotifyEvent intro = CheckBox41->OnClick;
    CheckBox41->OnClick = TNotifyEvent();
    CheckBox40->SetChecked((FBlock[ByteBrightness] & 0x80) != 0);
    Spinner4->SetPosition(FBlock[ByteBrightness] & 0x7F);
    ScrollBar1->SetPosition(FBlock[ByteBrightness] & 0x7F);
    Spinner5->SetPosition(FBlock[ByteVolume] & 7);
    ScrollBar2->SetPosition(FBlock[ByteVolume] & 7);
    // A sound byte of 0x23 has event code 3, which is item 2 in EventCodes, and signal 2, which is
    // item 1 of ComboBox5. Code 2 or signal 0 matches no item and gives -1, an empty choice.
    const int code = FBlock[ByteSound] & 0x0F;
    const auto item = std::find(EventCodes.begin(), EventCodes.end(), code);
    ComboBox4->SetItemIndex(item == EventCodes.end() ? -1 : static_cast<int>(item - EventCodes.begin()));
    ComboBox5->SetItemIndex((FBlock[ByteSound] >> 4) - 1);
    CheckBox41->SetChecked((FBlock[ByteVolume] & 0x80) != 0);
    CheckBox41->OnClick = intro;
    FLoading = false;
    UpdateSoundControls();
    ShowSettingsBlock(FBlock, true);
    RenderDetailPreview();
}

void TRGBSwitchForm::FillThemeList()
{
    ListView1->Clear();
    for (const TThemeRecord& theme : Themes)
        ListView1->AddItem(theme.Name);
    // A refilled list has nothing chosen yet. Its items follow the order of Themes, because
    // ThemeClick uses the list index to pick the theme, so the list has to be refilled when Themes
    // changes.
    Button1->SetEnabled(false);
}

// Items 0 to 3 give 5 to 2, one more than the level in their text; the reserve, item 4, gives 1
// and petrol, item 5, gives 0. No choice also gives 0.
int TRGBSwitchForm::GetPreviewLevel() const
{
    return ComboBox1->ItemIndex() < 0 ? 0 : 5 - ComboBox1->ItemIndex();
}

bool TRGBSwitchForm::IsPreviewGas() const
{
    return ComboBox1->ItemIndex() >= 0 && ComboBox1->ItemIndex() < Petrol;
}

int TRGBSwitchForm::GetSoundEvent() const
{
    const int item = ComboBox4->ItemIndex();
    // Without a chosen item the code comes from the block, so a code the list cannot show, such as
    // 2, is still returned as it is.
    return item >= 0 && item < static_cast<int>(EventCodes.size()) ? EventCodes[item] : FBlock[ByteSound] & 0x0F;
}

// FBlock has to hold the new values before this is called, since the receiver gets the whole block
// along with the range that changed.
void TRGBSwitchForm::NotifySettingsChanged(int First, int Length)
{
    if (OnSettingsChanged)
        OnSettingsChanged(FBlock, First, Length);
}

void TRGBSwitchForm::RenderPreview(bool Repeat)
{
    RenderPreviewOf(FBlock, Repeat);
}

void TRGBSwitchForm::RenderPreviewOf(const TUstawieniaCentralki& Block, bool Repeat)
{
    if (OnPreview)
        OnPreview(Image1, GetPreviewLevel(), IsPreviewGas(), Block.data(), Repeat);
}

void TRGBSwitchForm::RenderDetailPreview()
{
    if (!OnDetailPreview)
        return;
    const int item = ComboBox3->ItemIndex();
    if (item > 0) {
        // Item 1, level 4, becomes 5 and item 5, the reserve, becomes 1, the same numbering as in
        // GetPreviewLevel. With no button chosen, the -1 is raised to 0, petrol.
        OnDetailPreview(Image2, 6 - item, std::max(ComboBox2->ItemIndex(), 0), FHovered, FBlock.data());
        return;
    }
    // The combined view: the reserve colour on LED 1 beside the full level.
    TUstawieniaCentralki combined = FBlock;
    // Level 4 begins at byte 4 * 12 = 48, so its first LED takes the reserve's three bytes. The
    // work is done on a copy, as in FBlock it would overwrite a stored colour.
    std::copy_n(FBlock.begin(), 3, combined.begin() + 48);
    OnDetailPreview(Image2, 5, std::max(ComboBox2->ItemIndex(), 0), FHovered, combined.data());
}

// Shows a block without storing or reporting it, so Block may differ from FBlock. The large
// picture is not redrawn here because RenderDetailPreview reads FBlock; a caller that changed
// FBlock calls it afterwards.
void TRGBSwitchForm::ShowSettingsBlock(const TUstawieniaCentralki& Block, bool UpdateHsv)
{
    RenderPreviewOf(Block, false);
    GridPanel7->ShowBlock(Block);
    FMirrors->ShowBlock(Block);
    if (UpdateHsv)
        UpdateHsvSpinners();
}

void TRGBSwitchForm::ComboBox1Change(TObject*)
{
    RenderPreview(true);
    MarkPreviewRow();
}

void TRGBSwitchForm::MarkPreviewRow()
{
    const int item = ComboBox1->ItemIndex();
    // Level 2 is item 2 and marks row 3, since row 0 belongs to the buttons; petrol marks row 0
    // and no choice gives -1.
    GridPanel7->SetMarkedRow(item < 0 ? -1 : item == Petrol ? 0 : item + 1);
}

void TRGBSwitchForm::ChooserChange(TObject* Sender)
{
    // Petrol picks the petrol item and gas the topmost level. ComboBox3 has the combined view in
    // front, so its item 3 is item 2 of ComboBox1; choosing the combined view leaves ComboBox1 as
    // it was.
    if (Sender == ComboBox2)
        ComboBox1->SetItemIndex(ComboBox2->ItemIndex() == 0 ? Petrol : 0);
    else if (ComboBox3->ItemIndex() > 0)
        ComboBox1->SetItemIndex(ComboBox3->ItemIndex() - 1);
    // The small preview and the grid's marked row follow the choice.
    ComboBox1Change(ComboBox1);
    RenderDetailPreview();
}

void TRGBSwitchForm::SoundChange(TObject* Sender)
{
    if (FLoading)
        return;
    // One half of the byte is replaced and the other kept: from 0x23, choosing the fourth event,
    // code 4, gives 0x24, and choosing the first signal instead gives 0x13. An index of -1 writes
    // nothing.
    if (Sender == ComboBox4 && ComboBox4->ItemIndex() >= 0)
        FBlock[ByteSound] = static_cast<std::uint8_t>((FBlock[ByteSound] & 0xF0) | EventCodes[ComboBox4->ItemIndex()]);
    else if (Sender == ComboBox5 && ComboBox5->ItemIndex() >= 0)
        FBlock[ByteSound] = static_cast<std::uint8_t>((FBlock[ByteSound] & 0x0F) | (ComboBox5->ItemIndex() + 1) << 4);
    else
        return;
    NotifySettingsChanged(ByteSound, 1);
    UpdateSoundControls();
}

void TRGBSwitchForm::LevelScroll(TObject* Sender, TScrollCode Code, int& Position)
{
    if (FLoading)
        return;
    // The bar and its spinner follow each other at every step.
    const bool brightness = Sender == Spinner4 || Sender == ScrollBar1;
    if (Sender == Spinner4 || Sender == Spinner5)
        (brightness ? ScrollBar1 : ScrollBar2)->SetPosition(Position);
    else
        (brightness ? Spinner4 : Spinner5)->SetPosition(Position);
    // During a drag just the partner control follows; the block is written and reported once, when
    // the scrolling ends.
    if (Code != scEndScroll)
        return;
    if (brightness) {
        // Bit 7, the automatic mode, is carried over: from 0xFF, position 64 gives 0x80 | 0x40 =
        // 0xC0. An end of scrolling that leaves the byte as it was is not reported.
        const auto value = static_cast<std::uint8_t>((FBlock[ByteBrightness] & 0x80) | (Position & 0x7F));
        if (value == FBlock[ByteBrightness])
            return;
        FBlock[ByteBrightness] = value;
        NotifySettingsChanged(ByteBrightness, 1);
    } else {
        const auto value = static_cast<std::uint8_t>((FBlock[ByteVolume] & ~7) | (Position & 7));
        if (value == FBlock[ByteVolume])
            return;
        FBlock[ByteVolume] = value;
        NotifySettingsChanged(ByteVolume, 1);
        // Volume 0 silences the switch, so the speaker sign and the test buttons have to follow a
        // new volume.
        UpdateSoundControls();
    }
}

void TRGBSwitchForm::LevelBarKeyDown(TObject*, std::uint16_t& Key, TShiftState)
{
    // Up and Page Up raise the level, as they do in the spinners.
    static constexpr std::pair<std::uint16_t, std::uint16_t> Exchanged[]
        = { { VK_PRIOR, VK_NEXT }, { VK_NEXT, VK_PRIOR }, { VK_UP, VK_DOWN }, { VK_DOWN, VK_UP } };
    for (const auto& [from, to] : Exchanged)
        if (Key == from) {
            Key = to;
            // Leaving after the first match matters: going on, the next pair would turn the
            // exchanged key back into the one pressed.
            return;
        }
}

void TRGBSwitchForm::LevelBarWheel(TObject* Sender, TShiftState Shift, int WheelDelta, QPoint, bool& Handled)
{
    auto* bar = static_cast<TScrollBar*>(Sender);
    // The sign of the wheel movement counts, not its size, so a large delta still moves one step.
    // With Shift the brightness bar moves by 10, the volume bar by 1 either way.
    const int step = Shift.Contains(ssShift) ? bar->LargeChange() : bar->SmallChange();
    int position = std::clamp(bar->Position()
            + (WheelDelta > 0        ? step
                    : WheelDelta < 0 ? -step
                                     : 0),
        bar->Min(), bar->Max());
    bar->SetPosition(position);
    // A wheel step has no separate end, so it is passed on as finished and written at once. At
    // either end of the range the clamped position equals the stored one, and nothing is reported.
    LevelScroll(bar, scEndScroll, position);
    Handled = true;
}

void TRGBSwitchForm::CheckBox40Click(TObject*)
{
    if (FLoading)
        return;
    // Switches bit 7 alone, so the manual brightness survives: 0x40 becomes 0xC0 when checked and
    // 0x40 again when cleared.
    FBlock[ByteBrightness]
        = static_cast<std::uint8_t>((FBlock[ByteBrightness] & 0x7F) | (CheckBox40->Checked() ? 0x80 : 0));
    NotifySettingsChanged(ByteBrightness, 1);
}

void TRGBSwitchForm::UpdateSoundControls()
{
    const bool audible = (FBlock[ByteVolume] & 7) != 0;
    // Item 0 is the event that is switched off and -1 a code without an item; in both cases there
    // is no signal to choose, and testing one also needs a volume above 0.
    const int event = ComboBox4->ItemIndex();
    Panel104->Picture().Assign(TPngImage(SpeakerSign(audible)));
    Panel104->PictureChanged();
    Button11->SetEnabled(audible);
    Button12->SetEnabled(audible && event > 0);
    ComboBox5->SetEnabled(event > 0);
}

void TRGBSwitchForm::ThemeSelected(TObject*)
{
    // Also turns the button off again when the list is left with no choice.
    Button1->SetEnabled(ListView1->ItemIndex() >= 0 && ListView1->ItemIndex() < static_cast<int>(Themes.size()));
}

void TRGBSwitchForm::ThemeClick(TObject*)
{
    const int index = ListView1->ItemIndex();
    // A double click comes here without passing the button, so the index is checked again before
    // it is used on Themes.
    if (index < 0 || index >= static_cast<int>(Themes.size()))
        return;
    std::copy(Themes[index].Colours.begin(), Themes[index].Colours.end(), FBlock.begin());
    // The notice spans bytes 0 to 65, so brightness, volume and sound are not reported as changed.
    NotifySettingsChanged(0, ColourBytes);
    ShowSettingsBlock(FBlock, true);
    RenderDetailPreview();
}
