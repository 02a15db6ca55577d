/*
 * Builds a small tool window for one trace's drawing settings and turns each edit into a report to
 * its owner. The constructor lays the controls out at fixed coordinates and binds the handlers.
 * The two spinner handlers pass on the scroll code they receive, while the colour and visibility
 * handlers supply the end code themselves. All four go through NotifyChange, which stays silent as
 * long as OnSettingChange is unset. The controls themselves hold the current values, so there is
 * no separate copy to keep in step.
 */
#include "pages/TFrmUstawieniaWykresu.h"

#include "controls/TSpinner.h"
#include "pages/FormParts.h"
#include "platform/vcl/TBevel.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"

using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int TitleTag = 23;
constexpr TColor HeaderColour = 14781982;
// Colour and visibility change in one step, so their reports always carry this final code.
constexpr int EndOfScroll = 8;
constexpr int FormWidth = 302;
// Height of one spinner row; the positions of the controls below the two rows are derived from it.
constexpr int Row = 24;

TPanel* Header(TFrmUstawieniaWykresu* Form, const char* Name, int Tag, const QString& Caption, int Top)
{
    auto* panel = Place<TPanel>(Form, Form, Name, Tag, Caption, 0, Top, FormWidth, 20);
    panel->SetBevelOuter(bvNone);
    panel->SetParentBackground(false);
    panel->SetColor(HeaderColour);
    panel->Font()->SetColor(0xFFFFFF);
    panel->Font()->SetStyle(TFontStyles{ fsBold });
    return panel;
}

// Returns the spinner and hands its panel back through Row. That parameter hides the constant of
// the same name, hence ::Row for the height. Max also chooses the minimum: 100 gives a range of 0
// to 100, 50 gives 1 to 50.
TSpinner* SpinnerRow(TFrmUstawieniaWykresu* Form, TPanel*& Row, const char* RowName, const char* Name, int Tag,
    const QString& Caption, int Top, int Max)
{
    Row = Place<TPanel>(Form, Form, RowName, Tag, Caption, 0, Top, FormWidth, ::Row);
    Row->SetBevelOuter(bvNone);
    Row->SetAlignment(taLeftJustify);
    Row->Padding()->SetLeft(8);
    // The spinner's parent is the row panel, so its coordinates count from there: left 302 - 108 =
    // 194, right edge 294, with 2 pixels free above and below.
    auto* spinner = Place<TSpinner>(Form, Row, Name, 0, QString(), FormWidth - 108, 2, 100, ::Row - 4);
    spinner->SetMin(Max == 100 ? 0 : 1);
    spinner->SetMax(Max);
    spinner->SetFormat(QStringLiteral("0"));
    spinner->SetDefaultPosition(1);
    spinner->SetSensitivity(0.5);
    return spinner;
}

} // namespace

TFrmUstawieniaWykresu::TFrmUstawieniaWykresu(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmUstawieniaWykresu"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Настройки графика"));
    // setWindowFlags replaces the whole set of flags, so whatever adds a flag has to come after
    // it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    resize(FormWidth, 186);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);

    pnlUstawieniaSamochoduTytul
        = Header(this, "pnlUstawieniaSamochoduTytul", 199, QStringLiteral("Название графика"), 0);
    edtNazwa = Place<TEdit>(this, this, "edtNazwa", 0, QString(), 8, 22, FormWidth - 16, 21);
    edtNazwa->SetReadOnly(true);
    edtNazwa->SetEnabled(false);
    edtNazwa->SetAlignment(taCenter);
    Panel3 = Header(this, "Panel3", 140, QStringLiteral("Настройки"), 46);
    edtPoyzcjaY = SpinnerRow(this, Panel2, "Panel2", "edtPoyzcjaY", 195, QStringLiteral("Позиция Y в %"), 68, 100);
    // Set before OnScroll is bound, so this starting value cannot reach the handler.
    edtPoyzcjaY->SetPosition(1);
    edtPoyzcjaY->OnScroll = TScrollEvent(this, &TFrmUstawieniaWykresu::edtPoyzcjaYScroll);
    edtWzmocnienie
        = SpinnerRow(this, Panel4, "Panel4", "edtWzmocnienie", 196, QStringLiteral("Усиление"), 68 + Row, 50);
    edtWzmocnienie->OnScroll = TScrollEvent(this, &TFrmUstawieniaWykresu::edtWzmocnienieYScroll);

    // 68 + 48 + 2 = 118, just below the second spinner row.
    constexpr int optionsTop = 68 + 2 * Row + 2;
    Label2 = Place<TLabel>(this, this, "Label2", 198, QStringLiteral("Видимый"), 8, optionsTop + 3, 100, 17);
    CheckBox1 = Place<TCheckBox>(this, this, "CheckBox1", 0, QString(), 110, optionsTop + 2, 20, 20);
    CheckBox1->OnClick = TNotifyEvent(this, &TFrmUstawieniaWykresu::CheckBox1Click);
    Label1 = Place<TLabel>(this, this, "Label1", 203, QStringLiteral("Цвет"), 160, optionsTop + 3, 80, 17);
    // The panel is both the colour sample and the place where the current colour is kept:
    // pnlKolorClick reads it from here and writes the new one back.
    pnlKolor = Place<TPanel>(this, this, "pnlKolor", 0, QString(), FormWidth - 29, optionsTop, 21, 21);
    pnlKolor->SetShowCaption(false);
    pnlKolor->SetParentBackground(false);
    pnlKolor->setCursor(CursorShape(crHandPoint));
    pnlKolor->OnClick = TNotifyEvent(this, &TFrmUstawieniaWykresu::pnlKolorClick);
    Bevel1 = Place<TBevel>(this, this, "Bevel1", 0, QString(), 0, optionsTop - 2, FormWidth, 27);
    Bevel1->SetShape(bsBottomLine);

    // The defaults button takes what the short close button leaves: its
    // Ukrainian caption needs nearly the whole row.
    constexpr int buttonsTop = 186 - 33, margin = 6, closeWidth = 80, buttonGap = 4;
    // With these numbers the button spans 6 to 212 and the close button 216 to 296, which leaves
    // the same margin of 6 at both ends.
    btnDomyslneWykresu = Place<TButton>(this, this, "btnDomyslneWykresu", 194, QStringLiteral("Настройки по умолчанию"),
        margin, buttonsTop, FormWidth - 2 * margin - closeWidth - buttonGap, 25);
    Button1 = Place<TButton>(this, this, "Button1", 19, QStringLiteral("Закрыть"), FormWidth - margin - closeWidth,
        buttonsTop, closeWidth, 25);
    // Escape acts as a click on this button, so both ways out end in Close().
    Button1->SetCancel(true);
    Button1->OnClick = TNotifyEvent(this, &TFrmUstawieniaWykresu::Button1Click);
}

// The single way out for reports, so the test for an unset callback is needed only here.
void TFrmUstawieniaWykresu::NotifyChange(int Kind, int Code, int Value)
{
    if (OnSettingChange)
        OnSettingChange(Kind, Code, Value);
}

// Passes on every code the spinner sends, so the receiver can tell a step in between from the
// final one. Position is a reference but is only read here.
void TFrmUstawieniaWykresu::edtPoyzcjaYScroll(TObject*, TScrollCode Code, int& Position)
{
    NotifyChange(1, Code, Position);
}

void TFrmUstawieniaWykresu::edtWzmocnienieYScroll(TObject*, TScrollCode Code, int& Position)
{
    NotifyChange(2, Code, Position);
}

void TFrmUstawieniaWykresu::pnlKolorClick(TObject*)
{
    // An empty result means that no colour was chosen: the sample stays as it is and nothing is
    // reported.
    const std::optional<std::uint32_t> colour = Dialogs().ChooseColour(this, pnlKolor->Color(), FCustomColours);
    if (!colour)
        return;
    pnlKolor->SetColor(static_cast<TColor>(*colour));
    NotifyChange(3, EndOfScroll, static_cast<int>(*colour));
}

void TFrmUstawieniaWykresu::CheckBox1Click(TObject*)
{
    // The value is read from the box at the time of the click: 1 when checked, 0 when not.
    NotifyChange(4, EndOfScroll, CheckBox1->Checked() ? 1 : 0);
}

void TFrmUstawieniaWykresu::Button1Click(TObject*)
{
    Close();
}
