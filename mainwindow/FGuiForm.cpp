// The main window's components as the form designer would stream them:
// names, captions, Tags, colours and places.
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TFieldWidth.h"
#include "mainwindow/TFormRows.h"
#include "mainwindow/TServiceReminder.h"
#include "pages/FormParts.h"
#include "pages/TVehicleEditors.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCircularProgress.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMainMenu.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"

#include <QKeySequence>

using Vcl::Morvctrls::TSpinner;

namespace {

// The blue of the section title bars as designed; the construction darkens them.
constexpr TColor TitleBarColour = 14781982;

// Makes a named control for an owner, which under the VCL's rules frees it, so the callers keep
// plain pointers. Names have to be Latin-1. With a null Parent the control is left unplaced, for
// the caller to put somewhere later.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* control = new T(Owner);
    control->SetName(QString::fromLatin1(Name));
    if (Parent)
        control->SetParent(Parent);
    return control;
}

// Size is the width of a panel at the left or right edge and its height otherwise. For alClient it
// does not matter, as the alignment stretches the panel over the space that is left.
TPanel* Panel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size, const QString& Caption)
{
    // Controls on one edge line up in the order of their places, as the form
    // designer leaves them: each new one after those before.
    const int place = Parent ? Parent->ControlCount() * 100 : 0;
    // The place is worked out before this call because the new panel becomes a child itself: with
    // two controls already there it gets 200, not 300.
    auto* panel = Make<TPanel>(Owner, Parent, Name);
    panel->SetCaption(Caption);
    if (Align == alLeft || Align == alRight)
        panel->SetBounds(place, 0, Size, 40);
    else
        panel->SetBounds(0, place, 40, Size);
    // Aligned only after the bounds are set, since the position along the edge decides where the
    // panel lines up among its neighbours.
    panel->SetAlign(Align);
    return panel;
}

TPanel* TitleBar(TComponent* Owner, TWinControl* Parent, const char* Name, const QString& Caption)
{
    TPanel* bar = Panel(Owner, Parent, Name, alTop, 22, Caption);
    bar->SetBevelOuter(bvNone);
    // Without this the parent's background would be drawn and the bar's own colour would not show.
    bar->SetParentBackground(false);
    bar->SetColor(TitleBarColour);
    bar->Font()->SetColor(0xFFFFFF);
    bar->Font()->SetStyle(TFontStyles{ fsBold });
    return bar;
}

// Tag is the language key of the caption; separators leave it at 0.
TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const char* Name, const QString& Caption, std::int32_t Tag = 0)
{
    return FormParts::MenuItem(Owner, Parent, Name, Caption, Tag);
}

// Joins the page to its control last, when name, caption and Tag are in place. Tabs stand in the
// order of these calls, and code that works with a page's index relies on that order.
TTabSheet* Page(TComponent* Owner, TPageControl* Control, const char* Name, const QString& Caption, int Tag)
{
    auto* page = new TTabSheet(Owner);
    page->SetName(QString::fromLatin1(Name));
    page->SetCaption(Caption);
    page->SetTag(Tag);
    page->SetPageControl(Control);
    return page;
}

// Leaves the timer switched off, as a VCL timer would otherwise start on its own. Whoever needs a
// timer enables it, as the controller events do.
TTimer* Timer(TComponent* Owner, const char* Name, unsigned Interval)
{
    auto* timer = new TTimer(Owner);
    timer->SetName(QString::fromLatin1(Name));
    timer->SetEnabled(false);
    timer->SetInterval(Interval);
    return timer;
}

// A row of a form page: a caption at the left, the control beside it.
using TFormRows::RowPitch;
using TFormRows::RowTop;
// The caption of the emergency-start count, a text of the form's own.
constexpr int EmergencyStartsTag = 933;

// A control put into its row beside a caption; a caption with a Tag follows
// the language.
template <class T>
T* Placed(T* Control, TWinControl* Parent, const QString& Caption, int Row, int Width = 300, int Tag = 0,
    TLabel** CaptionLabel = nullptr)
{
    // The label is made without a name, so the same helper can serve any number of rows; a caller
    // that needs the label gets it through CaptionLabel.
    auto* label = Make<TLabel>(Control->Owner(), Parent, "");
    if (CaptionLabel)
        *CaptionLabel = label;
    label->SetCaption(Caption);
    label->SetTag(Tag);
    // Rows count from 0: row 0 lies at RowTop and row 3 lies three pitches below it. Caption and
    // control use the same formula, which keeps them level.
    label->SetBounds(12, RowTop + Row * RowPitch, TFormRows::CaptionWidth, TFormRows::RowHeight);
    // Needed for editors that arrive without a parent; for one that Make has already placed on
    // this parent it changes nothing.
    Control->SetParent(Parent);
    Control->SetBounds(12 + TFormRows::CaptionWidth + TFormRows::Gap, RowTop + Row * RowPitch, Width,
        TFormRows::RowHeight);
    return Control;
}

// Makes the control and places it in one call, always 300 wide. Tag goes to the caption's label,
// not to the control, whose own Tag is left untouched.
template <class T>
T* Row(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Caption, int Row)
{
    return Placed(Make<T>(Owner, Parent, Name), Parent, Caption, Row, 300, Tag);
}

} // namespace

// Builds the frame from the outside in: menus, status bar and side panel first, then the main
// panel in the middle, and the pages on it. Handlers of other parts reach these controls through
// the members set here, so this has to run before those parts are built.
void TFrmGui::BuildForm()
{
    SetCaption(QStringLiteral("PELM VUSK"));
    resize(864, 572);
    SetConstraints({ 810, 600, 0, 0 });
    // Lets the form see key presses before the focused control does.
    SetKeyPreview(true);
    Font()->SetName(QStringLiteral("Tahoma"));
    // A negative height is, by the VCL's rule, the height of the characters in pixels without the
    // leading above them.
    Font()->SetHeight(-11);
    BuildMenus();
    BuildStatusBar();
    BuildSidePanel();
    // Fills what the status bar at the bottom and the side panel at the left leave free.
    pnlGlowny = Panel(this, this, "pnlGlowny", alClient, 0, QString());
    pnlGlowny->SetBevelOuter(bvNone);
    BuildPages();

    // All timers start disabled. The intervals are in milliseconds, so one of 1 fires as soon as
    // the running event is done, and 10000 means ten seconds.
    tmrKalibracjaKomunikatyPrzyciski = Timer(this, "tmrKalibracjaKomunikatyPrzyciski", 200);
    tmrNastawyDomyslne = Timer(this, "tmrNastawyDomyslne", 1);
    tmrObslugaOBD = Timer(this, "tmrObslugaOBD", 200);
    tmrBrakRamekZamrozonych = Timer(this, "tmrBrakRamekZamrozonych", 1);
    tmrKomunikatRIRUDAZ = Timer(this, "tmrKomunikatRIRUDAZ", 300);
    tmrSprawdzAktualizacjeOnline = Timer(this, "tmrSprawdzAktualizacjeOnline", 10000);
}

// Builds the menu tree from the root down, as every item needs its parent to exist. The order of
// the calls is the order on screen.
void TFrmGui::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    MainMenu->SetName(QStringLiteral("MainMenu"));
    TMenuItem* root = MainMenu->Items();
    menuProgram = Item(this, root, "menuProgram", QStringLiteral("Файл"), 1);
    menuUstawieniaProgramu
        = Item(this, menuProgram, "menuUstawieniaProgramu", QStringLiteral("Настройки программы"), 22);
    menuUstawieniaProgramu->OnClick = TNotifyEvent(this, &TFrmGui::menuUstawieniaProgramuClick);
    Skasujustawienia1 = Item(this, menuProgram, "Skasujustawienia1", QStringLiteral("Удалить все настройки"), 3);
    Skasujustawienia1->OnClick = TNotifyEvent(this, &TFrmGui::Skasujustawienia1Click);
    menuSprawdzAktualizacje
        = Item(this, menuProgram, "menuSprawdzAktualizacje", QStringLiteral("Проверить обновления"), 4);
    menuWyslijZgloszenie
        = Item(this, menuProgram, "menuWyslijZgloszenie", QStringLiteral("Отправить заявку в сервис"), 90);
    // A caption of a single dash makes a separator line.
    Item(this, menuProgram, "N1", QStringLiteral("-"));
    menuZakoncz = Item(this, menuProgram, "menuZakoncz", QStringLiteral("Выход"), 5);

    menuPolaczenie = Item(this, root, "menuPolaczenie", QStringLiteral("Соединение"), 6);
    // Starts with the caption for connecting, under a packed key and not a plain number;
    // menuPolaczRozlaczCaption changes it with the state of the link.
    menuPolaczRozlacz = Item(this, menuPolaczenie, "menuPolaczRozlacz", QStringLiteral("Соединить"),
        LanguageKeys::PackTag(10, 20, 3));
    N5 = Item(this, menuPolaczenie, "N5", QStringLiteral("-"));
    BlueTooth1 = Item(this, menuPolaczenie, "BlueTooth1", QStringLiteral("Bluetooth"), 7);
    menuMasterSlave = Item(this, menuPolaczenie, "menuMasterSlave", QStringLiteral("Master / Slave"), 8);
    // Hidden until the model reports a master or slave controller.
    menuMasterSlave->SetVisible(false);

    menuSterownik = Item(this, root, "menuSterownik", QStringLiteral("Контроллер"), 9);
    menuTestCentralki = Item(this, menuSterownik, "menuTestCentralki", QStringLiteral("Тест переключателя"), 10);
    menuSzybkiGaz = Item(this, menuSterownik, "menuSzybkiGaz", QStringLiteral("Переключить на газ"), 24);
    menuSzybkaBenzyna = Item(this, menuSterownik, "menuSzybkaBenzyna", QStringLiteral("Переключить на бензин"), 25);
    menuTestSzczelnosci = Item(this, menuSterownik, "menuTestSzczelnosci", QStringLiteral("Тест герметичности"), 13);
    menuTestBeepera = Item(this, menuSterownik, "menuTestBeepera", QStringLiteral("Тест зуммера"), 14);
    menuChooseOBDScanner = Item(this, menuSterownik, "menuChooseOBDScanner", QStringLiteral("Выбор OBD сканера"), 26);
    menuChooseOBDScanner->SetVisible(false);
    // These five act on a connected controller. They stay off until OnDeviceMenus or
    // ApplyFileModeToControls has looked at what the controller supports.
    for (TMenuItem* item :
        { menuTestCentralki, menuSzybkiGaz, menuSzybkaBenzyna, menuTestSzczelnosci, menuTestBeepera })
        item->SetEnabled(false);

    menuObd = Item(this, root, "menuObd", QStringLiteral("OBD"), 16);
    MenuTools = Item(this, root, "MenuTools", QStringLiteral("Инструменты"), 17);
    MenuNozzleCalc = Item(this, MenuTools, "MenuNozzleCalc", QStringLiteral("Калькулятор форсунок"), 18);
    MenuNozzleCalc->OnClick = TNotifyEvent(this, &TFrmGui::MenuNozzleCalcClick);
    menuWidok = Item(this, root, "menuWidok", QStringLiteral("Вид"), 19);
    menuFullScreenView = Item(this, menuWidok, "menuFullScreenView", QStringLiteral("Полный экран"), 20);
    menuFullScreenView->SetShortCut(Qt::Key_F11);
    menuFullScreenView->SetAutoCheck(true);
    menuFullScreenView->SetVisible(false);
    menuFullScreenView->SetEnabled(false);
    menuHistoriaKomunikatow = Item(this, menuWidok, "menuHistoriaKomunikatow", QStringLiteral("История сообщений"), 21);
    // Shares its handler with the history button of the status bar, so both open the same thing.
    menuHistoriaKomunikatow->OnClick = TNotifyEvent(this, &TFrmGui::btnHistoriaKomunikatowClick);
    // Needs menuWidok to exist. Called at this point, it puts its items between the message
    // history and the AFR menu.
    BuildLiveMenus();
    menuAFR = Item(this, menuWidok, "menuAFR", QStringLiteral("AFR"), 100);
    menuAFRWylacz = Item(this, menuAFR, "menuAFRWylacz", QStringLiteral("Выключить AFR"), 101);
    menuAFRL1 = Item(this, menuAFR, "menuAFRL1", QStringLiteral("Лямбда 1"), 102);
    menuAFRL2 = Item(this, menuAFR, "menuAFRL2", QStringLiteral("Лямбда 2"), 103);
    Item(this, menuAFR, "N6", QStringLiteral("-"));
    menuUstawieniaAVR = Item(this, menuAFR, "menuUstawieniaAVR", QStringLiteral("Настройки AFR..."), 104);
    menuUstawieniaAVR->OnClick = TNotifyEvent(this, &TFrmGui::menuUstawieniaAVRClick);
    menuJednostki = Item(this, menuWidok, "menuJednostki", QStringLiteral("Единицы"), 105);
    menuJednostkiSTD = Item(this, menuJednostki, "menuJednostkiSTD", QStringLiteral("Стандартные (бар, °C)"), 106);
    menuJednostkiUSA = Item(this, menuJednostki, "menuJednostkiUSA", QStringLiteral("США (psi, °F)"), 107);
    menuJezyk = Item(this, root, "menuJezyk", QStringLiteral("Язык"), 2);
    menuJezyk->SetVisible(false);
    menuAdministracja = Item(this, root, "menuAdministracja", QStringLiteral("Администрирование"), 23);
    // Attached to the window last, when the whole tree stands.
    MainMenu->AttachTo(this);
}

// Lays out the bottom strip: a button at the left, the progress panel at the right and the message
// line over all that remains between them.
void TFrmGui::BuildStatusBar()
{
    pnlStatusBar = Panel(this, this, "pnlStatusBar", alBottom, 26, QString());
    pnlStatusBar->SetBevelOuter(bvNone);
    btnHistoriaKomunikatow = Panel(this, pnlStatusBar, "btnHistoriaKomunikatow", alLeft, 30, QStringLiteral("..."));
    btnHistoriaKomunikatow->SetHint(QStringLiteral("История сообщений"));
    btnHistoriaKomunikatow->SetShowHint(true);
    btnHistoriaKomunikatow->OnClick = TNotifyEvent(this, &TFrmGui::btnHistoriaKomunikatowClick);
    // Starts with a width of 0, so the message line has the whole strip until the panel is
    // widened.
    pnlPostep = Panel(this, pnlStatusBar, "pnlPostep", alRight, 0, QString());
    pnlPostep->SetBevelOuter(bvNone);
    pbLaczenie = Make<TCircularProgress>(this, pnlPostep, "pbLaczenie");
    // A square of 26, the height of the status bar.
    pbLaczenie->SetBounds(0, 0, 26, 26);
    pbLaczenie->SetAlign(alLeft);
    ProgressBar1 = Make<TProgressBar>(this, pnlPostep, "ProgressBar1");
    ProgressBar1->SetAlign(alClient);
    // A marquee bar runs without a position: it shows that work goes on, not how far it has come.
    ProgressBar1->SetStyle(pbstMarquee);
    edtpnlDolnyInfo = Make<TEdit>(this, pnlStatusBar, "edtpnlDolnyInfo");
    edtpnlDolnyInfo->SetReadOnly(true);
    edtpnlDolnyInfo->SetAlign(alClient);
}

// Stacks the state panels from the top down in the order they are made. The collapse strip at the
// right edge stands apart from them, and the live readings take the remaining height.
void TFrmGui::BuildSidePanel()
{
    pnlBoczny = Panel(this, this, "pnlBoczny", alLeft, 210, QString());
    pnlBoczny->SetBevelOuter(bvNone);
    pnlPokazUkryjPanelBoczny = Panel(this, pnlBoczny, "pnlPokazUkryjPanelBoczny", alRight, 12, QStringLiteral("<"));
    pnlTytulStan = TitleBar(this, pnlBoczny, "pnlTytulStan", QStringLiteral("Состояние"));
    pnlTytulStan->SetTag(945);
    pnlStanPolaczenia = Panel(this, pnlBoczny, "pnlStanPolaczenia", alTop, 30, QStringLiteral("Нет подключения"));
    pnlStanPolaczenia->SetParentBackground(false);
    // Colours are written blue, green, red, so this is red, which goes with the starting caption
    // for no connection.
    pnlStanPolaczenia->SetColor(0x0000FF);
    pnlStanStacyjki = Panel(this, pnlBoczny, "pnlStanStacyjki", alTop, 30, QString());
    pnlStanStacyjki->SetParentBackground(false);
    pnlTrybPracy = Panel(this, pnlBoczny, "pnlTrybPracy", alTop, 30, QString());
    pnlTrybPracy->SetParentBackground(false);
    // The layer below the state panels; it holds the injection-time block and the scrolling
    // readings.
    pnlBocznyWarstwa1 = Panel(this, pnlBoczny, "pnlBocznyWarstwa1", alClient, 0, QString());
    pnlBocznyWarstwa1->SetBevelOuter(bvNone);
    // Only as high as its title bar for a start, so no cylinder rows show until the block is given
    // more height.
    pnlCzasWtrysku = Panel(this, pnlBocznyWarstwa1, "pnlCzasWtrysku", alTop, 22, QString());
    pnlCzasWtrysku->SetBevelOuter(bvNone);
    pnlCzasWtryskuNaglowek
        = TitleBar(this, pnlCzasWtrysku, "pnlCzasWtryskuNaglowek", QStringLiteral("Время впрыска  [мс]"));
    pnlCzasWtryskuNaglowek->SetTag(946);
    // Less and more of the block: the last two cylinders go first.
    btnSchowajWtr = Make<TButton>(this, pnlCzasWtryskuNaglowek, "btnSchowajWtr");
    btnSchowajWtr->SetCaption(QStringLiteral("▲"));
    btnPokazWtr = Make<TButton>(this, pnlCzasWtryskuNaglowek, "btnPokazWtr");
    btnPokazWtr->SetCaption(QStringLiteral("▼"));
    for (TButton* button : { btnSchowajWtr, btnPokazWtr }) {
        // As high as the heading they sit on, which is 22 too.
        button->SetBounds(0, 0, 22, 22);
        button->SetAlign(alRight);
        // The heading's white would vanish on the button's face.
        button->Font()->SetColor(clBtnText);
    }
    // Takes the height that the injection-time block leaves, so it shrinks and grows as that block
    // changes.
    sboxParametryBiezace = Make<TScrollBox>(this, pnlBocznyWarstwa1, "sboxParametryBiezace");
    sboxParametryBiezace->SetAlign(alClient);
}

// Makes all page sheets first and fills them afterwards, because each section builder below takes
// its sheet as the parent of its controls.
void TFrmGui::BuildPages()
{
    PageControlMain = Make<TPageControl>(this, pnlGlowny, "PageControlMain");
    PageControlMain->SetAlign(alClient);
    TPageControl* pages = PageControlMain;
    // The pages' Tags name their titles; they stand at 900 and up because the
    // lower section-6 keys belong to captions of other windows.
    tbsWizard = Page(this, pages, "tbsWizard", QStringLiteral("Мастер настройки"), 900);
    tbsInformacjeAuta = Page(this, pages, "tbsInformacjeAuta", QStringLiteral("Данные автомобиля"), 901);
    tbsTrybZaawansowany = Page(this, pages, "tbsTrybZaawansowany", QStringLiteral("Настройки"), 902);
    tbsKalibracja = Page(this, pages, "tbsKalibracja", QStringLiteral("Калибровка"), 903);
    tbsMapa = Page(this, pages, "tbsMapa", QStringLiteral("Карта"), 904);
    tbsOscyloskop = Page(this, pages, "tbsOscyloskop", QStringLiteral("Осциллограф"), 905);
    tbsBledy = Page(this, pages, "tbsBledy", QStringLiteral("Ошибки"), 906);
    tbsOBD = Page(this, pages, "tbsOBD", QStringLiteral("OBD"), 907);
    tbsSterownikInformacje = Page(this, pages, "tbsSterownikInformacje", QStringLiteral("Контроллер"), 908);
    tbsFirmware = Page(this, pages, "tbsFirmware", QStringLiteral("Firmware"), 909);
    tbsCentralkaCyfrowa = Page(this, pages, "tbsCentralkaCyfrowa", QStringLiteral("Переключатель"), 910);
    tbsWyborParametrow = Page(this, pages, "tbsWyborParametrow", QStringLiteral("Выбор параметров"), 911);
    infoCentralkiNumerSeryjny = Panel(this, tbsCentralkaCyfrowa, "infoCentralkiNumerSeryjny", alTop, 30, QString());

    pgctrlMapyZakladki = Make<TPageControl>(this, tbsMapa, "pgctrlMapyZakladki");
    pgctrlMapyZakladki->SetAlign(alClient);
    // The chart shows the view of its tab's place: bars, injection times,
    // 2D, 3D, table, corrections, OBD map, power.
    Page(this, pgctrlMapyZakladki, "tbsMapaSlupki", QStringLiteral("Столбцы"), 954);
    tbsCzasy = Page(this, pgctrlMapyZakladki, "tbsCzasy", QStringLiteral("Времена"), 955);
    // Tag 0 leaves this title and the next outside the translation, as 2D and 3D read the same in
    // every language.
    Page(this, pgctrlMapyZakladki, "tbsMapa2D", QStringLiteral("2D"), 0);
    Page(this, pgctrlMapyZakladki, "tbsMapa3D", QStringLiteral("3D"), 0);
    tbsMapaTabela = Page(this, pgctrlMapyZakladki, "tbsMapaTabela", QStringLiteral("Таблица"), 912);
    tbsMapaKorekty = Page(this, pgctrlMapyZakladki, "tbsMapaKorekty", QStringLiteral("Коррекции"), 913);
    tbsMapaOBD = Page(this, pgctrlMapyZakladki, "tbsMapaOBD", QStringLiteral("Карта OBD"), 914);
    Page(this, pgctrlMapyZakladki, "tbsMapaMoc", QStringLiteral("Мощность"), 956);
    // From here on the sheets get their contents, so a new sheet has to be made above this line.
    BuildInformationPage();
    BuildFirmwarePage();
    BuildVehiclePage();
    BuildObdPage();
    BuildSettingsPages();
}

// Title bar first, then a panel over the rest of the page with the fields in numbered rows. The
// fields only show values; OnIdentification fills in the name, the version and the serial number.
void TFrmGui::BuildInformationPage()
{
    TWinControl* page = tbsSterownikInformacje;
    TitleBar(this, page, "pnlTytulInfo", QStringLiteral("Информация о контроллере"))->SetTag(947);
    pnlInfo = Panel(this, page, "pnlInfo", alClient, 0, QString());
    pnlInfo->SetBevelOuter(bvNone);
    edtInfoNazwaSterownika = Row<TEdit>(this, pnlInfo, "edtInfoNazwaSterownika", 174, QStringLiteral("Контроллер"), 0);
    edtInfWersjaFirmware = Row<TEdit>(this, pnlInfo, "edtInfWersjaFirmware", 949, QStringLiteral("Версия firmware"), 1);
    edtInfoNumerSeryjny = Row<TEdit>(this, pnlInfo, "edtInfoNumerSeryjny", 950, QStringLiteral("Серийный номер"), 2);
    pnlStanProgramu = Row<TPanel>(this, pnlInfo, "pnlStanProgramu", 501, QStringLiteral("Состояние программы"), 3);
    // Makes the panel paint its own colour, so the white set below can show.
    pnlStanProgramu->SetParentBackground(false);
    pnlStanProgramu->SetBevelOuter(bvLowered);
    pnlStanProgramu->SetColor(0xFFFFFF);
    // A VCL panel takes its name as its caption, so the caption is emptied to keep the name off
    // the field.
    pnlStanProgramu->SetCaption(QString());
    edtInfoCzasPracyBenzyna
        = Row<TEdit>(this, pnlInfo, "edtInfoCzasPracyBenzyna", 952, QStringLiteral("Время работы на бензине"), 4);
    edtInfoCzasPracyGaz
        = Row<TEdit>(this, pnlInfo, "edtInfoCzasPracyGaz", 55, QStringLiteral("Время работы на газе"), 5);
    for (TEdit* edit : { edtInfoNazwaSterownika, edtInfWersjaFirmware, edtInfoNumerSeryjny, edtInfoCzasPracyBenzyna,
             edtInfoCzasPracyGaz }) {
        edit->SetReadOnly(true);
        TFieldWidth::Keep(edit);
    }
    // How often the controller started in emergency, as it counts it.
    edtLicznikAwaryjnych = Placed(Make<TEdit>(this, pnlInfo, "edtLicznikAwaryjnych"), pnlInfo,
        QStringLiteral("Аварийные запуски"), 6, 150, EmergencyStartsTag);
    // The value comes from the controller's settings each time they are read and is not meant to
    // be typed in.
    edtLicznikAwaryjnych->SetReadOnly(true);
}

// Repeats the name and the serial number of the information page in fields of its own, because a
// controller in its boot loader gets only these filled and not the other page's.
void TFrmGui::BuildFirmwarePage()
{
    TWinControl* page = tbsFirmware;
    TitleBar(this, page, "pnlTytulFirmware", QStringLiteral("Замена firmware"))->SetTag(948);
    auto* body = Panel(this, page, "pnlFirmware", alClient, 0, QString());
    body->SetBevelOuter(bvNone);
    edtInfoBSterownik = Row<TEdit>(this, body, "edtInfoBSterownik", 174, QStringLiteral("Контроллер"), 0);
    edtInfoBNumerSeryjny = Row<TEdit>(this, body, "edtInfoBNumerSeryjny", 950, QStringLiteral("Серийный номер"), 1);
    // The firmware the controller runs, beside the images it may take.
    edtInfoBWersjaOprogramowania
        = Row<TEdit>(this, body, "edtInfoBWersjaOprogramowania", 951, QStringLiteral("Программное обеспечение"), 2);
    for (TEdit* edit : { edtInfoBSterownik, edtInfoBNumerSeryjny, edtInfoBWersjaOprogramowania }) {
        edit->SetReadOnly(true);
        TFieldWidth::Keep(edit);
    }
    // Moved on by each block sent and put back to its minimum when the upload ends or a controller
    // identifies itself.
    pbarAktualizacja = Row<TProgressBar>(this, body, "pbarAktualizacja", 953, QStringLiteral("Ход замены"), 3);
    memoInfoBoot = Make<TMemo>(this, body, "memoInfoBoot");
    memoInfoBoot->SetReadOnly(true);
    // Below rows 0 to 3, with 4 pixels of air; a further row above it would need the factor
    // raised.
    memoInfoBoot->SetBounds(12, RowTop + 4 * RowPitch + 4, 500, 80);
}

// Three sections one below the other: vehicle, installation and customer. The first two have fixed
// heights counted in rows and the last takes what is left.
void TFrmGui::BuildVehiclePage()
{
    TWinControl* page = tbsInformacjeAuta;
    TitleBar(this, page, "pnlTytulSamochod", QStringLiteral("Данные автомобиля"))->SetTag(38);
    // Room for the eight rows 0 to 7 placed below; another row needs the factor raised with it.
    auto* vehicle = Panel(this, page, "pnlSamochod", alTop, RowTop + 8 * RowPitch, QString());
    vehicle->SetBevelOuter(bvNone);
    // A reference, so the editors made below go straight into the window's own set.
    TVehicleEditorSet& set = FVehicleEditors;
    using namespace TVehicleEditors;
    set.Make = Placed(Names(this, "edtInfoMarka", MakeLength), vehicle, QStringLiteral("Марка"), 0, 300, 44);
    set.Model = Placed(Names(this, "edtInfoModel", ModelLength), vehicle, QStringLiteral("Модель"), 1, 300, 45);
    TFieldWidth::Keep(set.Make);
    TFieldWidth::Keep(set.Model);
    // The full name is needed here: the window has a Text method of its own, which would hide the
    // one brought in by the using directive.
    set.Vin = Placed(TVehicleEditors::Text(this, "edtInfoVin", VinLength, true), vehicle, QStringLiteral("VIN"), 2, 300,
        43);
    set.EngineCode = Placed(TVehicleEditors::Text(this, "edtInfoKodSilnika", EngineCodeLength, true), vehicle,
        QStringLiteral("Код двигателя"), 3, 300, 46);
    // Number fields are 120 wide where the text fields above have 300.
    set.Power = Placed(Power(this), vehicle, QStringLiteral("Мощность двигателя [л.с.]"), 4, 120, 48);
    set.Capacity = Placed(Capacity(this), vehicle, QStringLiteral("Объём двигателя [см³]"), 5, 120, 47);
    set.Year = Placed(Year(this), vehicle, QStringLiteral("Год выпуска"), 6, 120, 49);
    set.Mileage = Placed(Mileage(this), vehicle, QStringLiteral("Пробег [км]"), 7, 120, 50);
    for (TSpinner* number : { set.Power, set.Capacity, set.Year, set.Mileage })
        TFieldWidth::Keep(number);
    TitleBar(this, page, "pnlTytulInstalacja", QStringLiteral("Газовая установка"))->SetTag(39);
    // Three rows: the reducer's maker, its model and the service reminder.
    auto* installation = Panel(this, page, "pnlInstalacja", alTop, RowTop + 3 * RowPitch, QString());
    installation->SetBevelOuter(bvNone);
    set.ReducerMaker = Placed(TVehicleEditors::Text(this, "edtInfoReduktorProd", ReducerLength, false), installation,
        QStringLiteral("Производитель редуктора"), 0, 300, 51);
    set.ReducerModel = Placed(TVehicleEditors::Text(this, "edtInfoReduktorModel", ReducerLength, false), installation,
        QStringLiteral("Модель редуктора"), 1, 300, 52);
    // The installation's service reminder, with the lock that keeps it.
    pnlInfoUstawieniePrzegladu = Placed(Make<TPanel>(this, installation, "pnlInfoUstawieniePrzegladu"), installation,
        QStringLiteral("Расстояние до сервиса [км]"), 2, 300, TServiceReminder::DistanceTag, &pnlInfoCzasDoPrzegladu);
    // Placed makes its label without a name, so this one gets its name here.
    pnlInfoCzasDoPrzegladu->SetName(QStringLiteral("pnlInfoCzasDoPrzegladu"));
    pnlInfoUstawieniePrzegladu->SetBevelOuter(bvNone);
    pnlInfoUstawieniePrzegladu->SetCaption(QString());
    cbxInfoCzasDoPrzegladu = Make<TComboBox>(this, pnlInfoUstawieniePrzegladu, "cbxInfoCzasDoPrzegladu");
    cbxInfoCzasDoPrzegladu->SetBounds(0, 0, 150, 21);
    cbxInfoCzasDoPrzegladu->OnChange = TNotifyEvent(this, &TFrmGui::cbxInfoCzasDoPrzegladuChange);
    edtInfoCzasDoPrzegladu = Make<TEdit>(this, pnlInfoUstawieniePrzegladu, "edtInfoCzasDoPrzegladu");
    // Lies exactly over the combo box and starts hidden, so the box is what shows at first. The
    // two must not be visible together.
    edtInfoCzasDoPrzegladu->SetBounds(0, 0, 150, 21);
    edtInfoCzasDoPrzegladu->SetReadOnly(true);
    edtInfoCzasDoPrzegladu->SetAlignment(taCenter);
    edtInfoCzasDoPrzegladu->SetCharCase(ecUpperCase);
    edtInfoCzasDoPrzegladu->Font()->SetColor(0x008000);
    edtInfoCzasDoPrzegladu->SetVisible(false);
    edtInfoKMH = Make<TSpinner>(this, pnlInfoUstawieniePrzegladu, "edtInfoKMH");
    // The row runs from left to right: the box ends at 150, the speed field covers 158 to 218 and
    // the button 222 to 246.
    edtInfoKMH->SetBounds(158, 0, 60, 21);
    edtInfoKMH->SetMin(TServiceReminder::MinSpeed);
    edtInfoKMH->SetMax(TServiceReminder::MaxSpeed);
    edtInfoKMH->SetFormat(QStringLiteral("0"));
    // The starting value and the value to return to are the same constant, so an untouched field
    // already stands at its default.
    edtInfoKMH->SetPosition(TServiceReminder::DefaultSpeed);
    edtInfoKMH->SetDefaultPosition(TServiceReminder::DefaultSpeed);
    spdbtnUstawieniePrzegladu = Make<TSpeedButton>(this, pnlInfoUstawieniePrzegladu, "spdbtnUstawieniePrzegladu");
    spdbtnUstawieniePrzegladu->SetBounds(222, 0, 24, 21);
    spdbtnUstawieniePrzegladu->SetCaption(QStringLiteral("..."));
    spdbtnUstawieniePrzegladu->OnClick = TNotifyEvent(this, &TFrmGui::spdbtnUstawieniePrzegladuClick);
    // The lock button takes its padlock beside the caption: the row is as
    // high as the rows' pitch.
    pnlInfoUstawieniePrzegladu->SetBounds(pnlInfoUstawieniePrzegladu->Left(), pnlInfoUstawieniePrzegladu->Top(),
        pnlInfoUstawieniePrzegladu->Width(), 28);
    Button10 = Make<TButton>(this, pnlInfoUstawieniePrzegladu, "Button10");
    Button10->SetTag(355);
    Button10->SetBounds(250, 0, 74, 28);
    Button10->SetCaption(QStringLiteral("Блокада"));
    // Starts hidden and disabled, and both have to be changed before it can be clicked.
    Button10->SetVisible(false);
    Button10->SetEnabled(false);
    Button10->OnClick = TNotifyEvent(this, &TFrmGui::Button10Click);
    TitleBar(this, page, "pnlTytulKlient", QStringLiteral("Клиент"))->SetTag(920);
    // Fills the rest of the page. Its three fields are switched off while an archive is open, by
    // ApplyFileModeToControls.
    auto* body = Panel(this, page, "pnlKlient", alClient, 0, QString());
    body->SetBevelOuter(bvNone);
    // The customer's fields share their captions with the support report's.
    edtImieNazwisko
        = Placed(Make<TEdit>(this, body, "edtImieNazwisko"), body, QStringLiteral("Имя и фамилия"), 0, 300, 216);
    edtEmail = Placed(Make<TEdit>(this, body, "edtEmail"), body, QStringLiteral("E-mail"), 1, 300, 217);
    edtTelefon = Placed(Make<TEdit>(this, body, "edtTelefon"), body, QStringLiteral("Телефон"), 2, 300, 218);
}

// Makes the inner tabs of the OBD page and fills only the module's tab here; the settings tab is
// handed to TObdPage later, which is why the sheets must exist before that object does.
void TFrmGui::BuildObdPage()
{
    pgctrlObd = Make<TPageControl>(this, tbsOBD, "pgctrlObd");
    pgctrlObd->SetAlign(alClient);
    // The OBD pages are laid out for the window's font, which they took
    // from their parents: they keep it while the main panel's font grows
    // with the window.
    pgctrlObd->SetParentFont(false);
    tbsObdUstawienia = Page(this, pgctrlObd, "tbsObdUstawienia", QStringLiteral("Настройки OBD"), 915);
    tbsModulOBD = Page(this, pgctrlObd, "tbsModulOBD", QStringLiteral("Модуль OBD"), 916);
    // Its contents are the OBD page's, which finds it by its name.
    Page(this, pgctrlObd, "tbsObdBledy", QStringLiteral("Ошибки OBD"), 919);
    tbsKasowanieBledowObd
        = Page(this, pgctrlObd, "tbsKasowanieBledowObd", QStringLiteral("Автоматическое удаление ошибок"), 248);
    TWinControl* page = tbsModulOBD;
    pnlModulObdNumerSeryjny
        = Row<TPanel>(this, page, "pnlModulObdNumerSeryjny", 950, QStringLiteral("Серийный номер"), 0);
    pnlModulObdWersjaOprogramowania
        = Row<TPanel>(this, page, "pnlModulObdWersjaOprogramowania", 949, QStringLiteral("Версия firmware"), 1);
    pnlModulObdStanProgramu
        = Row<TPanel>(this, page, "pnlModulObdStanProgramu", 501, QStringLiteral("Состояние программы"), 2);
    // Panels serve as sunken value fields here. Each loses the parent's background, so that a
    // colour set on it shows, and the caption that came with its name.
    for (TPanel* panel : { pnlModulObdNumerSeryjny, pnlModulObdWersjaOprogramowania, pnlModulObdStanProgramu }) {
        panel->SetParentBackground(false);
        panel->SetBevelOuter(bvLowered);
        panel->SetCaption(QString());
    }
    // Driven by the module's own upload events, apart from the bar on the firmware page.
    pbarAktualizacjaObd = Row<TProgressBar>(this, page, "pbarAktualizacjaObd", 953, QStringLiteral("Ход замены"), 3);
    memModulOBDInfo = Make<TMemo>(this, page, "memModulOBDInfo");
    memModulOBDInfo->SetReadOnly(true);
    memModulOBDInfo->SetBounds(12, 128, 500, 80);
}

// Adds the part of the view menu that concerns live readings and chart colours. It is called from
// the middle of BuildMenus, so a new item here appears between that method's items and not at the
// end.
void TFrmGui::BuildLiveMenus()
{
    menuWskazniki = Item(this, menuWidok, "menuWskazniki", QStringLiteral("Индикаторы"), 29);
    menuWskazniki->SetEnabled(false);
    menuCisnienieBezgledneRoznicowe = Item(this, menuWidok, "menuCisnienieBezgledneRoznicowe",
        QStringLiteral("Абсолютное / дифференциальное давление газа"), 55);
    // F4 works like a click on the item and runs the same handler.
    menuCisnienieBezgledneRoznicowe->SetShortCut(Qt::Key_F4);
    menuCisnienieBezgledneRoznicowe->OnClick = TNotifyEvent(this, &TFrmGui::OnWlaczWylaczCisnienieABS);
    Zamknijwszystkieotwarteokna1
        = Item(this, menuWidok, "Zamknijwszystkieotwarteokna1", QStringLiteral("Закрыть все окна"), 30);
    Zamknijwszystkieotwarteokna1->OnClick = TNotifyEvent(this, &TFrmGui::Zamknijwszystkieotwarteokna1Click);
    menuKolorystyka = Item(this, menuWidok, "menuKolorystyka", QStringLiteral("Цвета графика"), 31);
    // One line per colour entry, so a new colour needs only a line here and a Tag with a text in
    // the language files.
    const struct {
        const char* Name;
        const char* Caption;
        int Tag;
    } colours[] = {
        { "menuWykresBenzyna", "Бензин", 32 },
        { "menuWykresGaz", "Газ", 33 },
        { "menuWykresRoznicaGaz", "Разница бензин - газ", 34 },
        { "menuKursor", "Курсор", 35 },
        { "Zaznaczeniekorektaobroty1", "Отметка коррекции по оборотам", 36 },
    };
    // All entries share one handler, which has only the sender to tell which colour is meant. The
    // captions are Cyrillic and go through fromUtf8; the Latin-1 conversion used for the names
    // would garble them.
    for (const auto& colour : colours)
        Item(this, menuKolorystyka, colour.Name, QString::fromUtf8(colour.Caption), colour.Tag)->OnClick
            = TNotifyEvent(this, &TFrmGui::ChooseChartColour);
}
