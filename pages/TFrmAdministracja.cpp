/*
 * Builds the administration window in code: a bar of buttons at the top, a page control below it
 * and a log box that takes the remaining height. The constructor sets the form's bounds first,
 * because the builders compute positions from the form's size. BuildPages then creates
 * PageControl1 before the tab builders run, as each of them adds its sheet through Tab. Controls
 * are kept in members and their events are tied to methods of this class, several of which serve
 * more than one control. Each time the form is shown, DoShow refreshes the pressure options.
 */
#include "pages/TFrmAdministracja.h"

#include "controls/TMyButton.h"
#include "controls/TSpinner.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TLabeledEdit.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TTabSheet.h"

#include <QGuiApplication>
#include <QScreen>

using FormParts::Make;
using FormParts::Place;
using Vcl::Morvctrls::TMyButton;
using Vcl::Morvctrls::TSpinner;

namespace {

constexpr int Gap = 8, RowHeight = 25, BoxHeight = 19;
// One row of buttons with a gap above and below: 2 * 8 + 25 = 41. The pages start at this height
// and BuildLog counts from it too.
constexpr int TopBarHeight = 2 * Gap + RowHeight;
constexpr int PagesHeight = 236;
// The height includes the label that a TLabeledEdit draws for itself, so stacked fields do not
// cover each other's captions.
constexpr int FieldWidth = 166, FieldHeight = TLabeledEdit::LabelHeight + 22;

// Places a field by column and row instead of by pixels: column 2 starts at 8 + 2 * (166 + 8) =
// 356. The fields are read-only, so they only display what the program puts in them.
TLabeledEdit* Field(TComponent* Owner, TWinControl* Parent, const char* Name, const QString& Caption, int Column,
    int Row)
{
    auto* field = Place<TLabeledEdit>(Owner, Parent, Name, 0, Caption, Gap + Column * (FieldWidth + Gap),
        Gap + Row * (FieldHeight + Gap), FieldWidth, FieldHeight);
    field->SetReadOnly(true);
    return field;
}

} // namespace

TFrmAdministracja::TFrmAdministracja(TComponent* AOwner) : TEscapeForm(AOwner)
{
    SetName(QStringLiteral("FrmAdministracja"));
    SetCaption(QStringLiteral("Administracja"));
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    SetKeyPreview(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: an area from 0 with a
    // height of 1040 gives 1039 + 1. Without a primary screen the form falls back to ClientHeight.
    const int bottom = screen ? screen->availableGeometry().bottom() + 1 : ClientHeight;
    // Stretches the form from the top of the screen to the end of the usable area, but never below
    // ClientHeight. This must come before the builders, since BuildLog sizes its box from
    // Height().
    SetBounds(0, 0, ClientWidth, std::max(ClientHeight, bottom));
    BuildTopBar();
    BuildPages();
    BuildLog();
}

// The sheet is made without a parent and joins the window through SetPageControl, so PageControl1
// must already exist. Tabs appear in the order of these calls.
TTabSheet* TFrmAdministracja::Tab(const char* Name, const QString& Caption)
{
    auto* tab = Make<TTabSheet>(this, nullptr, Name, 0, Caption);
    tab->SetPageControl(PageControl1);
    return tab;
}

void TFrmAdministracja::BuildTopBar()
{
    btnBootOn = Place<TButton>(this, this, "btnBootOn", 0, QStringLiteral("Boot ON"), Gap, Gap, 90, RowHeight);
    btnBootOff
        = Place<TButton>(this, this, "btnBootOff", 0, QStringLiteral("Boot OFF"), 2 * Gap + 90, Gap, 90, RowHeight);
    btnKasowanieHZS = Place<TButton>(this, this, "btnKasowanieHZS", 0,
        QStringLiteral("Kasuj historie zmian w sterowniku"), 3 * Gap + 180, Gap, 230, RowHeight);
    // Placed from the right edge and anchored there, so it keeps its distance from that edge when
    // the form is resized; the other buttons stay at the left.
    btnResetSrednichKalibracji = Place<TButton>(this, this, "btnResetSrednichKalibracji", 0,
        QStringLiteral("Reset średnich"), ClientWidth - Gap - 120, Gap, 120, RowHeight);
    btnResetSrednichKalibracji->SetAnchors({ akTop, akRight });
}

void TFrmAdministracja::BuildPages()
{
    PageControl1 = Place<TPageControl>(this, this, "PageControl1", 0, QString(), Gap, TopBarHeight,
        ClientWidth - 2 * Gap, PagesHeight);
    PageControl1->SetAnchors({ akLeft, akTop, akRight });
    BuildCalibrationTabs();
    BuildModuleTab();
    BuildExtraTab();
    BuildCommandTab();
    BuildPanelTab();
    // Done last, as Pages(0) exists only once the tabs are built; it is the first sheet of
    // BuildCalibrationTabs.
    PageControl1->SetActivePage(PageControl1->Pages(0));
}

void TFrmAdministracja::BuildCalibrationTabs()
{
    TTabSheet* current = Tab("TabSheet1", QStringLiteral("Kalibracja informacje bieżące"));
    MnoznikMorv = Field(this, current, "MnoznikMorv", QStringLiteral("Mnożnik MORV"), 0, 0);
    wolneObrotyOdniesienieSrednia
        = Field(this, current, "wolneObrotyOdniesienieSrednia", QStringLiteral("KBJ - odniesienie CWB"), 1, 0);
    kwo_arytm_cwb = Field(this, current, "kwo_arytm_cwb", QStringLiteral("Śr. arytm. CWB"), 2, 0);
    kwo_wykl_cwb = Field(this, current, "kwo_wykl_cwb", QStringLiteral("Śr. wykł. CWB"), 3, 0);
    DeltaCzasowWtryskuBenzyny = Field(this, current, "DeltaCzasowWtryskuBenzyny", QStringLiteral("Δ CWB"), 0, 1);
    MnoznikOdDeltyCzasowWtryskuBenzyny
        = Field(this, current, "MnoznikOdDeltyCzasowWtryskuBenzyny", QStringLiteral("Δ Mnożnik"), 1, 1);
    ZmianaIleKrok = Field(this, current, "ZmianaIleKrok", QStringLiteral("Zmiana Mnożnika Krok"), 2, 1);

    TTabSheet* records = Tab("TabSheet2", QStringLiteral("Kalibracja - zapisy"));
    grdpnl = FormParts::Bare(this, records, "grdpnl");
    grdpnl->SetAlign(alClient);

    TTabSheet* transfer = Tab("TabSheet3", QStringLiteral("Kalibracja - bieżąca transmisja"));
    // Names and captions are matched by index, and the same index picks the slot in LabeledEdit,
    // so the two lists must keep the same order and length.
    static const char* const names[]
        = { "LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "LabeledEdit5" };
    static const char* const captions[]
        = { "Mnożnik BJ", "Mnożnik MORV", "Korekta od ciś.", "Korekta od temp.", "COWG" };
    // Four fields fit in a row, so the fifth, i = 4, goes to column 0 of row 1. The captions hold
    // Polish letters and are therefore read as UTF-8.
    for (int i = 0; i < 5; ++i)
        LabeledEdit[i] = Field(this, transfer, names[i], QString::fromUtf8(captions[i]), i % 4, i / 4);
}

void TFrmAdministracja::BuildModuleTab()
{
    ondModul = Tab("ondModul", QStringLiteral("Moduł OBD"));
    // The left column is 200 wide, so the right one starts at 216. Rows in both are 28 apart,
    // which leaves 3 pixels between buttons 25 high.
    const int x2 = Gap + 200 + Gap;
    chbxMonitorOBD = Place<TCheckBox>(this, ondModul, "chbxMonitorOBD", 0, QStringLiteral("Moniotor OBD"), Gap, Gap,
        200, BoxHeight);
    chbxMonitorOBD->OnClick = TNotifyEvent(this, &TFrmAdministracja::chbxMonitorOBDClick);
    btnModulObdOn = Place<TButton>(this, ondModul, "btnModulObdOn", 0, QStringLiteral("Moduł obd boot - ON"), Gap,
        Gap + 28, 200, RowHeight);
    btnModulObdOn->OnClick = TNotifyEvent(this, &TFrmAdministracja::btnModulObdOnClick);
    btnModulObdoff = Place<TButton>(this, ondModul, "btnModulObdoff", 0, QStringLiteral("Moduł obd boot - OFF"), Gap,
        Gap + 2 * 28, 200, RowHeight);
    btnModulObdoff->OnClick = TNotifyEvent(this, &TFrmAdministracja::btnModulObdoffClick);
    btnNadawanie = Place<TButton>(this, ondModul, "btnNadawanie", 0, QStringLiteral("Nadawanie"), Gap, Gap + 3 * 28,
        200, RowHeight);
    cbxObslugaObd = Place<TComboBox>(this, ondModul, "cbxObslugaObd", 0, QString(), Gap, Gap + 4 * 28, 200, 21);
    // Each entry is added with a number of its own, 1 or 2, which is not its zero-based position
    // in the list.
    cbxObslugaObd->AddItem(QStringLiteral("Sterownik"), 1);
    cbxObslugaObd->AddItem(QStringLiteral("Moduł"), 2);
    Button2 = Place<TButton>(this, ondModul, "Button2", 0, QStringLiteral("OBD z OSC"), x2, Gap + 28, 130, RowHeight);
    Button2->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button2Click);
    edtIloscLini = Place<TEdit>(this, ondModul, "edtIloscLini", 0, QString(), x2 + 130 + Gap, Gap + 30, 70, 21);
    edtIloscLini->SetText(QStringLiteral("1000"));
    Button3 = Place<TButton>(this, ondModul, "Button3", 0, QStringLiteral("ONS"), x2, Gap + 2 * 28, 130, RowHeight);
    Button3->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button3Click);
    Button4 = Place<TButton>(this, ondModul, "Button4", 0, QStringLiteral("Moduł OBD OSC"), x2, Gap + 3 * 28, 130,
        RowHeight);
    Button4->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button4Click);
    Button10
        = Place<TButton>(this, ondModul, "Button10", 0, QStringLiteral("Mapa OBD"), x2, Gap + 4 * 28, 130, RowHeight);
}

void TFrmAdministracja::BuildExtraTab()
{
    TTabSheet* tab = Tab("TabSheet5", QStringLiteral("Dodatkowe"));
    chbxCisnienieABS
        = Place<TCheckBox>(this, tab, "chbxCisnienieABS", 0, QStringLiteral("Ciśnienie ABS"), Gap, Gap, 300, BoxHeight);
    cbxKorekta5Bar = Place<TCheckBox>(this, tab, "cbxKorekta5Bar", 0, QStringLiteral("Korekta ciśnienia gazu 5 barów"),
        Gap, Gap + 24, 300, BoxHeight);
    cbxKorekta5Bar->OnClick = TNotifyEvent(this, &TFrmAdministracja::cbxKorekta5BarClick);
    chbxTabelkaOdCisnienia = Place<TCheckBox>(this, tab, "chbxTabelkaOdCisnienia", 0,
        QStringLiteral("Tabelka od ciśnienia"), Gap, Gap + 48, 300, BoxHeight);
    chbxTabelkaOdCisnienia->OnClick = TNotifyEvent(this, &TFrmAdministracja::chbxTabelkaOdCisnieniaClick);
    CheckBox1 = Place<TCheckBox>(this, tab, "CheckBox1", 0, QStringLiteral("Suwak wolnych obrotów"), Gap, Gap + 72, 300,
        BoxHeight);
    // Starts in the third state, neither on nor off; AllowGrayed lets the user's clicks come back
    // to it.
    CheckBox1->SetAllowGrayed(true);
    CheckBox1->SetState(cbGrayed);
    Spinner2 = Place<TSpinner>(this, tab, "Spinner2", 0, QString(), Gap, Gap + 100, 100, 21);
    // The position is a whole number from 115 to 130 and only the display is scaled: 124 * 0.78125
    // = 96.875 percent, and 128 would read as 100. Code that uses the position must not take it
    // for the percentage shown.
    Spinner2->SetMin(115);
    Spinner2->SetMax(130);
    Spinner2->SetValueMultiplier(0.78125L);
    Spinner2->SetFormat(QStringLiteral("0.00'%'"));
    Spinner2->SetPosition(124);
    Spinner2->SetDefaultPosition(124);
    MyButton1 = Place<TMyButton>(this, tab, "MyButton1", 0, QStringLiteral("Ustaw"), Gap + 100 + Gap, Gap + 98, 80,
        RowHeight);
    MyButton1->OnClick = TNotifyEvent(this, &TFrmAdministracja::MyButton1Click);
    const int x2 = Gap + 300 + 4 * Gap;
    Button5 = Place<TButton>(this, tab, "Button5", 0, QStringLiteral("ONS LICZ"), x2, Gap, 160, RowHeight);
    // The same handler as Button3 on the module tab, so a change to it affects both buttons.
    Button5->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button3Click);
    Button6
        = Place<TButton>(this, tab, "Button6", 0, QStringLiteral("Rejestr Trankowania"), x2, Gap + 30, 160, RowHeight);
    Button6->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button6Click);
}

void TFrmAdministracja::BuildCommandTab()
{
    TTabSheet* tab = Tab("TabSheet4", QStringLiteral("TabSheet4"));
    edtObdModulAdmin = Place<TEdit>(this, tab, "edtObdModulAdmin", 0, QString(), Gap, Gap + 2, 100, 21);
    edtObdModulAdmin->SetText(QStringLiteral("0"));
    Button1
        = Place<TButton>(this, tab, "Button1", 0, QStringLiteral("Wyślij OBD"), Gap + 100 + Gap, Gap, 110, RowHeight);
    Button1->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button1Click);
}

// Lays the tab out row by row, with y as the top of the current row. Each row adds RowHeight + Gap
// = 33, so the tops are 8, 41, 74, 107 and 140, and the last row ends at 165 within the 236 of the
// page control.
void TFrmAdministracja::BuildPanelTab()
{
    TTabSheet* tab = Tab("TabSheet6", QStringLiteral("Centralka cyfrowa"));
    const int w = 120, pitch = w + Gap;
    Button7 = Place<TButton>(this, tab, "Button7", 0, QStringLiteral("Sterownik - cisza"), Gap, Gap, w, RowHeight);
    Button7->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button7Click);
    Button8
        = Place<TButton>(this, tab, "Button8", 0, QStringLiteral("Sterownik - talk"), Gap + pitch, Gap, w, RowHeight);
    Button8->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button8Click);
    Button9 = Place<TButton>(this, tab, "Button9", 0, QStringLiteral("Info"), Gap + 2 * pitch, Gap, w, RowHeight);

    int y = Gap + RowHeight + Gap;
    Spinner1 = Place<TSpinner>(this, tab, "Spinner1", 0, QString(), Gap, y + 2, 60, 21);
    Spinner1->SetMin(0);
    Spinner1->SetMax(14);
    Spinner1->SetFormat(QStringLiteral("0"));
    // Attached after the range and the format are set, so those calls cannot reach the handler
    // while Label1 does not exist yet.
    Spinner1->OnChange = TNotifyEvent(this, &TFrmAdministracja::Spinner1Change);
    Label1 = Place<TLabel>(this, tab, "Label1", 0, QStringLiteral("0x0"), Gap + 60 + Gap, y + 6, 40, 16);
    Button12 = Place<TButton>(this, tab, "Button12", 0, QStringLiteral("ReadProg:"), Gap + 110, y, 90, RowHeight);
    Button12->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button12Click);
    Edit1 = Place<TEdit>(this, tab, "Edit1", 0, QString(), Gap + 110 + 90 + Gap, y + 2, 330, 21);
    Edit1->OnKeyDown = TKeyEvent(this, &TFrmAdministracja::Edit1KeyDown);
    Button15 = Place<TButton>(this, tab, "Button15", 0, QStringLiteral("Clear"), Gap + 110 + 90 + 330 + 2 * Gap, y, 70,
        RowHeight);
    Button15->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button15Click);

    y += RowHeight + Gap;
    // For the first four buttons the tag is the page number in the caption, which lets a shared
    // handler tell them apart. Button23 names two pages and has tag 0.
    const struct {
        const char* Name;
        const char* Caption;
        int Tag;
    } pages[] = { { "Button13", "ReadProg p. 4", 4 }, { "Button14", "ReadProg p. 5", 5 },
        { "Button16", "ReadProg p. 6", 6 }, { "Button17", "ReadProg p. 7", 7 }, { "Button23", "ReadProg p. 4,5", 0 } };
    std::array<TButton*, 5> pageButtons{};
    for (int i = 0; i < 5; ++i)
        pageButtons[i] = Place<TButton>(this, tab, pages[i].Name, pages[i].Tag, QString::fromLatin1(pages[i].Caption),
            Gap + i * pitch, y, w, RowHeight);
    // These assignments follow the order of the table above; moving an entry there without
    // changing them would attach the wrong handler to a button.
    Button13 = pageButtons[0];
    Button14 = pageButtons[1];
    Button16 = pageButtons[2];
    Button17 = pageButtons[3];
    Button23 = pageButtons[4];
    // Button16 is left out of this group although it also has a page number as its tag: it has a
    // handler of its own, as does Button23.
    for (TButton* button : { Button13, Button14, Button17 })
        button->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button13Click);
    Button16->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button16Click);
    Button23->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button23Click);

    y += RowHeight + Gap;
    static const char* const boxNames[]
        = { "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10" };
    // Each box stands for one bit. The caption counts from 1 but the tag is the bit's value, so
    // box 1 has tag 1, box 4 has tag 8 and box 8 has tag 128. All of them share one handler.
    for (int bit = 0; bit < 8; ++bit) {
        BitBoxes[bit] = Place<TCheckBox>(this, tab, boxNames[bit], 1 << bit, QString::number(bit + 1), Gap + bit * 44,
            y + 3, 40, BoxHeight);
        BitBoxes[bit]->OnClick = TNotifyEvent(this, &TFrmAdministracja::CheckBox3Click);
    }
    // The first free place to the right of the eight boxes: 8 + 8 * 44 + 8 = 368.
    const int x = Gap + 8 * 44 + Gap;
    Button18 = Place<TButton>(this, tab, "Button18", 0, QStringLiteral("None"), x, y, 60, RowHeight);
    Button19 = Place<TButton>(this, tab, "Button19", 255, QStringLiteral("All"), x + 60 + Gap, y, 60, RowHeight);
    Button20 = Place<TButton>(this, tab, "Button20", 0, QStringLiteral("Invert"), x + 2 * (60 + Gap), y, 60, RowHeight);
    // None and All share a handler and differ by tag: 0 is no bit, and 255 is the sum of the eight
    // box tags, 1 + 2 + 4 and so on up to 128.
    for (TButton* button : { Button18, Button19 })
        button->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button18Click);
    Button20->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button20Click);

    y += RowHeight + Gap;
    // Each button holds its box at its left and toggles it.
    Button21 = Place<TButton>(this, tab, "Button21", 0, QStringLiteral("Single"), Gap, y, w, RowHeight);
    // The button is the parent, so it must be created first, and the position is relative to it: a
    // top of 4 centres a box 17 high in a button 25 high.
    CheckBox11 = Place<TCheckBox>(this, Button21, "CheckBox11", 0, QString(), 6, 4, 16, 17);
    Button22 = Place<TButton>(this, tab, "Button22", 0, QStringLiteral("AutoUpdate"), Gap + pitch, y, w, RowHeight);
    CheckBox12 = Place<TCheckBox>(this, Button22, "CheckBox12", 0, QString(), 6, 4, 16, 17);
    for (TButton* button : { Button21, Button22 })
        button->OnClick = TNotifyEvent(this, &TFrmAdministracja::Button21Click);
}

void TFrmAdministracja::BuildLog()
{
    // Starts one gap below the pages, at 41 + 236 + 8 = 285. The box takes the rest of the form's
    // height less a gap, and its anchors keep it filling that space when the form is resized.
    const int top = TopBarHeight + PagesHeight + Gap;
    grpLogi = Place<TGroupBox>(this, this, "grpLogi", 0, QStringLiteral("Logi"), Gap, top, ClientWidth - 2 * Gap,
        Height() - top - Gap);
    grpLogi->SetAnchors({ akLeft, akTop, akRight, akBottom });
    const int row1 = 20, row2 = row1 + 22;
    // Each entry holds the address of the member to fill, so the loop below both creates the box
    // and stores it. A further box needs one entry here and its member in the class.
    const struct {
        TCheckBox** Box;
        const char* Name;
        const char* Caption;
        int Left, Top, Width;
    } boxes[] = {
        { &chbxLogujTransmisjeBiezaca, "chbxLogujTransmisjeBiezaca", "Parametry bieżące", Gap, row1, 140 },
        { &chbxLogujOBD, "chbxLogujOBD", "P. bieżące OBD", Gap + 148, row1, 130 },
        { &chbxLogujOnWire, "chbxLogujOnWire", "ECHO ON-WIRE", Gap + 286, row1, 120 },
        { &cgbxLogujStanPracy, "cgbxLogujStanPracy", "Stan pracy", Gap + 414, row1, 110 },
        { &CheckBox18, "CheckBox18", "Centralka cyfrowa", Gap + 532, row1, 150 },
        { &chbxAutoScroll, "chbxAutoScroll", "Auto-przewijanie", Gap, row2, 140 },
        { &CheckBox2, "CheckBox2", "Prędkość transmisji", Gap + 148, row2, 150 },
    };
    for (const auto& b : boxes)
        *b.Box = Place<TCheckBox>(this, grpLogi, b.Name, 0, QString::fromUtf8(b.Caption), b.Left, b.Top, b.Width,
            BoxHeight);
    // Both boxes are ticked before the handlers are attached, because in the VCL setting Checked
    // also raises OnClick. Otherwise chbxAutoScrollClick would run here, before memoLogi has been
    // created.
    chbxLogujOnWire->SetChecked(true);
    chbxAutoScroll->SetChecked(true);
    cgbxLogujStanPracy->OnClick = TNotifyEvent(this, &TFrmAdministracja::cgbxLogujStanPracyClick);
    CheckBox18->OnClick = TNotifyEvent(this, &TFrmAdministracja::CheckBox18Click);
    CheckBox2->OnClick = TNotifyEvent(this, &TFrmAdministracja::CheckBox2Click);
    chbxAutoScroll->OnClick = TNotifyEvent(this, &TFrmAdministracja::chbxAutoScrollClick);
    btnCzyszczenie = Place<TButton>(this, grpLogi, "btnCzyszczenie", 0, QStringLiteral("Wyczyść"),
        grpLogi->Width() - Gap - 90, row2 - 3, 90, RowHeight);
    btnCzyszczenie->SetAnchors({ akTop, akRight });
    btnCzyszczenie->OnClick = TNotifyEvent(this, &TFrmAdministracja::btnCzyszczenieClick);
    // Leaves room for the second row of boxes and the clear button: 42 + 25 + 2 = 69, while the
    // button ends at 39 + 25 = 64.
    const int logTop = row2 + RowHeight + 2;
    memoLogi = Place<TRichEdit>(this, grpLogi, "memoLogi", 0, QString(), Gap, logTop, grpLogi->Width() - 2 * Gap,
        grpLogi->Height() - logTop - Gap);
    memoLogi->SetAnchors({ akLeft, akTop, akRight, akBottom });
    memoLogi->SetLogView(QStringLiteral("Consolas"), 8);
    // Keeps selected log text highlighted when the focus moves to another control.
    memoLogi->SetHideSelection(false);
    memoLogi->OnEnter = TNotifyEvent(this, &TFrmAdministracja::memoLogiEnter);
}

// Refreshes the options before the base class does its part, so whatever that part triggers
// already finds them up to date.
void TFrmAdministracja::DoShow()
{
    RefreshPressureOptions();
    TEscapeForm::DoShow();
}
