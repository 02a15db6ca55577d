/*
 * Builds the gas-level window and decides which of its two pages is shown and how wide the window
 * is. The Enabled state of the pages and of the log panel is the input, and UpdateLayoutForTab
 * derives visibility, width and page position from it. After changing one of those states, call
 * UpdateLayout, or the window keeps its old shape. SelectTab and TabSet1Change lead to the same
 * layout step, so the rules stand in one place.
 */
#include "pages/TFrmWskaznikPoziomuGazu.h"

#include "controls/TSpinner.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TTabSet.h"

using FormParts::Make;
using Vcl::Morvctrls::TSpinner;

namespace {

constexpr int SensorWidth = 400, LogWidth = 440, SettingsWidth = 860, ClientHeight = 536;
constexpr int TabsHeight = 24, RowHeight = 28, LevelRowHeight = 30;
constexpr int FirstThreshold = 16;
// Turns a raw threshold into volts: the range 0 to 255 reads as 0.00 to 5.10.
constexpr double VoltsPerUnit = 0.02;

// Also used for the two panels inside Panel8, where Left and Top count from that panel. The height
// leaves room for the tabs and the button row.
TPanel* Page(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width)
{
    auto* page = Make<TPanel>(Owner, Parent, Name);
    page->SetBevelOuter(bvNone);
    page->SetShowCaption(false);
    page->SetBounds(Left, Top, Width, ClientHeight - TabsHeight - FormParts::ButtonRowHeight);
    return page;
}

} // namespace

TFrmWskaznikPoziomuGazu::TFrmWskaznikPoziomuGazu(TComponent* AOwner) : TEscapeForm(AOwner)
{
    FormParts::FixedDialog(this, "FrmWskaznikPoziomuGazu", 39, QStringLiteral("Указатель уровня газа"), SensorWidth,
        ClientHeight);
    TPanel* buttons = nullptr;
    btnZamknijOkno = FormParts::CloseButtonRow(this, buttons);
    // Anchored to the right so that the button follows the edge when the layout changes the
    // window's width.
    btnZamknijOkno->SetAnchors(TAnchors{ akRight, akTop });
    btnZamknijOkno->OnClick = TNotifyEvent(this, &TFrmWskaznikPoziomuGazu::btnZamknijOknoClick);
    TabSet1 = Make<TTabSet>(this, this, "TabSet1");
    TabSet1->SetBounds(0, 0, SensorWidth, TabsHeight);
    TabSet1->SetAlign(alTop);
    TabSet1->SetTabs({ QStringLiteral("Датчик уровня газа"), QStringLiteral("Настройки переключателя") });
    TabSet1->SetTabIndex(0);
    // Wide enough for the sensor part and the log together, 840; without the log the window is
    // only 400 wide and cuts the rest off.
    Panel8 = Page(this, this, "Panel8", 0, TabsHeight, SensorWidth + LogWidth);
    Panel9 = Page(this, this, "Panel9", 0, TabsHeight, SettingsWidth);
    // The index is the tab number. The layout methods go through this array, so it must be filled
    // before the first of them runs.
    FPages = { Panel8, Panel9 };
    BuildSensorPage();
    // The log shows only where the controller keeps one.
    pnlRejestTankowania->SetEnabled(false);
    pnlRejestTankowania->SetVisible(false);
    // Comes last because it reads the tab set, both pages, the sensor panel and the log panel.
    UpdateLayout();
}

// The bands stack from the top, so the order of creation here is the order on the screen.
void TFrmWskaznikPoziomuGazu::BuildSensorPage()
{
    Panel1 = Page(this, Panel8, "Panel1", 0, 0, SensorWidth);
    pnlRejestTankowania = Page(this, Panel8, "pnlRejestTankowania", SensorWidth, 0, LogWidth);
    for (const char* row : { "pnlRodzajCentralki", "pnlWPG", "pnlZasilanieElektrozawor", "pnlEmuPB", "Panel16" })
        FormParts::Band(this, Panel1, row, RowHeight);
    TPanel* tests = FormParts::Band(this, Panel1, "pnlTesty", FormParts::ButtonRowHeight);
    Button1 = Make<TButton>(this, tests, "Button1", 111, QStringLiteral("Тест зуммера"));
    Button1->SetBounds(8, 8, 185, 28);
    Button2 = Make<TButton>(this, tests, "Button2", 505, QStringLiteral("Тест переключателя"));
    Button2->SetBounds(201, 8, 185, 28);
    FormParts::Header(this, Panel1, "pnlPoziomGazuNaglowek", 506, QStringLiteral("Уровень газа"));
    TPanel* reading = FormParts::Band(this, Panel1, "pnlOdczyt", RowHeight + 4);
    Make<TLabel>(this, reading, "Label1", 507, QStringLiteral("Напряжение датчика"))->SetBounds(8, 8, 180, 18);
    pnlPoziomGazu = Make<TPanel>(this, reading, "pnlPoziomGazu");
    pnlPoziomGazu->SetBounds(196, 3, 90, RowHeight - 2);
    pnlPoziomGazu->SetBevelOuter(bvLowered);
    BuildLevels();
    pnlWalidacjaPoziomow
        = FormParts::Header(this, Panel1, "pnlWalidacjaPoziomow", 508, QStringLiteral("Проверка уровней газа"));
    // With its own font, the panel keeps what is set on it when the parent's font changes.
    pnlWalidacjaPoziomow->SetParentFont(false);
    pnlWynikTestu = FormParts::Band(this, Panel1, "pnlWynikTestu", RowHeight + 14);
    pnlWynikTestu->SetParentFont(false);
    pnlWynikTestu->SetWordWrap(true);
    // Touches both validation panels, so it can run only once the two exist.
    ShowValidationResult(false);
}

// Row 0 is the top LED, so an index runs against the level: row 0 is level 4, row 3 is level 1 and
// row 4 the reserve.
void TFrmWskaznikPoziomuGazu::BuildLevels()
{
    TPanel* grid = FormParts::Band(this, Panel1, "GridPanel1", LevelRowHeight * 5 + 4);
    const char* leds[] = { "LED4", "LED3", "LED2", "LED1", "LED0" };
    const char* labels[] = { "Label5", "Label6", "Label7", "Label8", "Label9" };
    const char* spinners[] = { "Spinner1", "Spinner2", "Spinner3", "Spinner4" };
    const QString texts[] = { QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
        QStringLiteral("Резерв") };
    for (int row = 0; row < 5; ++row) {
        const int top = 2 + row * LevelRowHeight;
        Leds[row] = Make<TImage>(this, grid, leds[row]);
        Leds[row]->SetBounds(12, top + 4, 20, 20);
        Leds[row]->SetCenter(true);
        Make<TLabel>(this, grid, labels[row], 509 + row, texts[row])->SetBounds(40, top + 7, 110, 18);
        // The reserve row has no threshold; going on would read and write past the four spinner
        // entries.
        if (row == 4)
            break;
        TSpinner* spinner = Spinners[row] = Make<TSpinner>(this, grid, spinners[row]);
        // The tag carries the threshold's address, 16 in row 0 up to 19 in row 3.
        spinner->SetTag(FirstThreshold + row);
        spinner->SetBounds(196, top + 3, 90, 24);
        spinner->SetMin(0);
        spinner->SetMax(255);
        // Only the displayed value is scaled; the position stays raw, so 128 reads as 2.56.
        spinner->SetValueMultiplier(VoltsPerUnit);
        spinner->SetFormat(QStringLiteral("0.00"));
        spinner->SetSensitivity(0.5);
        Make<TLabel>(this, grid, "", 0, QStringLiteral("V"))->SetBounds(292, top + 7, 20, 18);
    }
}

// Takes the tab as an argument instead of asking the tab set, so it can also serve a change that
// is still under way.
void TFrmWskaznikPoziomuGazu::UpdateLayoutForTab(int Tab)
{
    const int enabled = (Panel8->Enabled() ? 1 : 0) + (Panel9->Enabled() ? 1 : 0);
    TabSet1->SetVisible(enabled == 2);
    // Must precede the width calculation, which asks whether the log is visible.
    pnlRejestTankowania->SetVisible(pnlRejestTankowania->Enabled());
    // Anything below 1, including -1 for no selection, means the first page.
    const int shown = Tab < 1 ? 0 : 1;
    // With one page enabled, that page shows whatever the tab says; with both, the tab decides. If
    // only Panel9 is enabled and Tab is 0, Panel9 still shows.
    for (int i = 0; i < 2; ++i)
        FPages[i]->SetVisible(FPages[i]->Enabled() && (enabled == 1 || i == shown));
    // The sensor page needs 400, or 400 + 440 = 840 with the log; otherwise the settings page's
    // 860 applies.
    int width = Panel9->Width();
    if (Panel8->Visible())
        width = pnlRejestTankowania->Visible() ? pnlRejestTankowania->Left() + pnlRejestTankowania->Width()
                                               : Panel1->Left() + Panel1->Width();
    setFixedSize(width, ClientHeight);
    // Without tabs the pages move up by 24 and keep their size; the window's height does not
    // change.
    for (TPanel* page : FPages)
        page->SetBounds(0, TabSet1->Visible() ? TabsHeight : 0, page->Width(), page->Height());
}

void TFrmWskaznikPoziomuGazu::UpdateLayout()
{
    UpdateLayoutForTab(TabSet1->TabIndex());
}

// A tab out of range or a disabled page leaves everything as it was. The layout is called
// directly, so it does not depend on the tab set reporting the new index; running it twice gives
// the same result.
void TFrmWskaznikPoziomuGazu::SelectTab(int Tab)
{
    if (Tab < 0 || Tab > 1 || !FPages[Tab]->Enabled())
        return;
    if (Tab < TabSet1->TabCount())
        TabSet1->SetTabIndex(Tab);
    UpdateLayoutForTab(Tab);
}

// Tab indexes the array directly, so the caller must pass 0 or 1.
bool TFrmWskaznikPoziomuGazu::PageShown(int Tab) const
{
    return isVisible() && FPages[Tab]->Visible();
}

void TFrmWskaznikPoziomuGazu::ShowValidationResult(bool Shown)
{
    // Top-aligned bands that come back at one place stack the one shown
    // last above the other: the result shows before its heading, and hides
    // before it so that the two keep that order for the next time.
    pnlWynikTestu->SetVisible(Shown);
    pnlWalidacjaPoziomow->SetVisible(Shown);
}

// The change can still be refused at this point: a false AllowChange keeps the present layout, and
// NewTab is used because TabIndex() may still be the old one.
void TFrmWskaznikPoziomuGazu::TabSet1Change(TObject*, int NewTab, bool& AllowChange)
{
    if (AllowChange)
        UpdateLayoutForTab(NewTab);
}

void TFrmWskaznikPoziomuGazu::btnZamknijOknoClick(TObject*)
{
    Close();
}
