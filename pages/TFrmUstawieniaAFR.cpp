/*
 * Lays out a fixed dialog of spinners, arrows and a signal choice, and does no conversion itself.
 * The helpers create each control at a fixed place, with coordinates inside a Row counted from
 * that row. The three bottom buttons get their final place only in DoShow, which measures their
 * captions each time the window is about to appear.
 */
#include "pages/TFrmUstawieniaAFR.h"

#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TModalResult.h"

#include <QPushButton>
#include <algorithm>

using FormParts::Heading;
using FormParts::Place;
using Vcl::Morvctrls::TMyComboBox;
using Vcl::Morvctrls::TSpinner;

// Starts null; the constructor does not set it.
TFrmUstawieniaAFR* FrmUstawieniaAFR = nullptr;

namespace {

constexpr int ClientWidth = 400;
constexpr int ClientHeight = 318;
constexpr int Margin = 8;
constexpr int RowHeight = 26;
// The columns of a point row: caption, voltage, arrow, AFR.
constexpr int CaptionWidth = 150;
constexpr int SpinnerWidth = 96;
constexpr int ArrowWidth = 24;
constexpr int VoltageLeft = Margin + CaptionWidth + Margin;
// 166 + 96 + 24 = 286; an AFR spinner then ends at 382, inside the 400 of the window.
constexpr int AfrLeft = VoltageLeft + SpinnerWidth + ArrowWidth;

TPanel* Row(TComponent* Owner, TWinControl* Parent, const char* Name, int Top)
{
    auto* panel = Place<TPanel>(Owner, Parent, Name, 0, QString(), 0, Top, ClientWidth, RowHeight);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(QString());
    return panel;
}

// The spinner counts in whole positions and shows position times Multiplier: 735 at 0.01 reads
// 7.35. Position serves as both the start and the default value.
TSpinner* Spinner(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Max, double Multiplier,
    const QString& Format, int Position, double Sensitivity)
{
    auto* spinner = Place<TSpinner>(Owner, Parent, Name, 0, QString(), Left, 1, SpinnerWidth, RowHeight - 2);
    // Limits go in before the position, so that a start such as 2239 already lies in range.
    spinner->SetMin(0);
    spinner->SetMax(Max);
    spinner->SetValueMultiplier(Multiplier);
    spinner->SetFormat(Format);
    spinner->SetPosition(Position);
    spinner->SetDefaultPosition(Position);
    spinner->SetSensitivity(Sensitivity);
    return spinner;
}

TLabel* Arrow(TComponent* Owner, TWinControl* Parent, const char* Name, int Left)
{
    auto* arrow = Place<TLabel>(Owner, Parent, Name, 0, QStringLiteral("->"), Left, 5, ArrowWidth, 18);
    arrow->SetAlignment(taCenter);
    return arrow;
}

// Left 0 and width 100 are provisional, DoShow replaces them; the top of 318 - 8 - 30 = 280 and
// the height of 30 stay.
TButton* BottomButton(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Caption)
{
    return Place<TButton>(Owner, Parent, Name, Tag, Caption, 0, ClientHeight - Margin - 30, 100, 30);
}

} // namespace

TFrmUstawieniaAFR::TFrmUstawieniaAFR(TComponent* AOwner) : TForm(AOwner)
{
    FormParts::FixedDialog(this, "FrmUstawieniaAFR", 37, QStringLiteral("Настройки AFR"), ClientWidth, ClientHeight,
        -13);

    Panel3 = Heading(this, this, "Panel3", 207, QStringLiteral("Обслуживание зонда AFR"), 0, ClientWidth);
    Label8 = Place<TLabel>(this, this, "Label8", 209, QStringLiteral("Источник сигнала"), Margin, 36, CaptionWidth, 18);
    MyComboBox1 = Place<TMyComboBox>(this, this, "MyComboBox1", 0, QString(), VoltageLeft, 32,
        ClientWidth - VoltageLeft - Margin, RowHeight - 2);
    // The order fixes the item indexes: 0 off, 1 and 2 the lambda inputs.
    for (const char* item : { "Off", "Lambda 1", "Lambda 2" })
        MyComboBox1->AddItem(QString::fromLatin1(item), 0);
    Label1 = Place<TLabel>(this, this, "Label1", 276, QStringLiteral("Кол-во AFR"), AfrLeft, 64, SpinnerWidth, 18);
    Label1->SetAlignment(taCenter);

    Panel1 = Row(this, this, "Panel1", 84);
    Label2 = Place<TLabel>(this, Panel1, "Label2", 275, QStringLiteral("Мин. порог. [В]"), Margin, 5, CaptionWidth, 18);
    // The first point starts at 0.00 V and 7.35, the second, in the row below, at 5.00 V and
    // 22.39.
    Spinner1 = Spinner(this, Panel1, "Spinner1", VoltageLeft, 500, 0.01, QStringLiteral("0.00 V"), 0, 1);
    Label3 = Arrow(this, Panel1, "Label3", VoltageLeft + SpinnerWidth);
    Spinner3 = Spinner(this, Panel1, "Spinner3", AfrLeft, 2500, 0.01, QStringLiteral("0.00"), 735, 5);

    Panel4 = Row(this, this, "Panel4", 84 + RowHeight + 4);
    Label4 = Place<TLabel>(this, Panel4, "Label4", 277, QStringLiteral("Макс. порог [В]"), Margin, 5, CaptionWidth, 18);
    Spinner2 = Spinner(this, Panel4, "Spinner2", VoltageLeft, 500, 0.01, QStringLiteral("0.00 V"), 500, 1);
    Label5 = Arrow(this, Panel4, "Label5", VoltageLeft + SpinnerWidth);
    Spinner4 = Spinner(this, Panel4, "Spinner4", AfrLeft, 2500, 0.01, QStringLiteral("0.00"), 2239, 5);

    Panel5 = Heading(this, this, "Panel5", 290, QStringLiteral("Значение преобразования В -> AFR"), 156, ClientWidth);
    Label7 = Place<TLabel>(this, this, "Label7", 276, QStringLiteral("Кол-во AFR"), Margin, 188,
        ClientWidth - 2 * Margin, 18);
    Label7->SetAlignment(taCenter);
    Panel2 = Row(this, this, "Panel2", 214);
    Spinner5 = Spinner(this, Panel2, "Spinner5", VoltageLeft, 500, 0.01, QStringLiteral("0.00 V"), 100, 1);
    Label6 = Arrow(this, Panel2, "Label6", VoltageLeft + SpinnerWidth);
    Spinner6 = Spinner(this, Panel2, "Spinner6", AfrLeft, 500, 0.01, QStringLiteral("0.00"), 100, 1);

    btnZamknij = BottomButton(this, this, "btnZamknij", 158, QStringLiteral("Отменить"));
    btnZamknij->SetCancel(true);
    btnZamknij->SetModalResult(mrCancel);
    // Has no modal result, so it leaves the window open, unlike the two buttons beside it, which
    // end the dialog.
    btnDomyslne = BottomButton(this, this, "btnDomyslne", 280, QStringLiteral("Установить по умолчанию"));
    btnZapisz = BottomButton(this, this, "btnZapisz", 278, QStringLiteral("Записать"));
    btnZapisz->SetDefault(true);
    btnZapisz->SetModalResult(mrOk);
}

void TFrmUstawieniaAFR::DoShow()
{
    // Three columns as wide as their captions need, the room left shared
    // out: a long translation is never cut.
    TButton* const buttons[] = { btnZamknij, btnDomyslne, btnZapisz };
    // Measured from the size hints, not the present widths, so showing the window again gives the
    // same layout.
    int widths[3];
    int needed = 0;
    for (int i = 0; i < 3; ++i) {
        widths[i] = buttons[i]->Button()->sizeHint().width();
        needed += widths[i];
    }
    // Four margins: one at each edge and two between the buttons. Captions needing 80, 150 and 90
    // leave 368 - 320 = 48, so each button gains 16 and the last ends at 392.
    const int spare = std::max(0, ClientWidth - 4 * Margin - needed) / 3;
    int left = Margin;
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetBounds(left, buttons[i]->Top(), widths[i] + spare, buttons[i]->Height());
        left += widths[i] + spare + Margin;
    }
    // The base call comes last, when the buttons are already in place.
    TForm::DoShow();
}
