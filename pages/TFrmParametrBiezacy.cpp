/*
 * Stacks a title panel over a value panel and refits their fonts whenever the window is resized.
 * The value's font depends on FSizingTemplate as well as on its caption, so SetSizingTemplate
 * should come before the resize that is to use it.
 */
#include "pages/TFrmParametrBiezacy.h"

#include "pages/FormParts.h"
#include "pages/LiveValueFont.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/VirtualKeys.h"

using FormParts::Make;

namespace {

constexpr int Margin = 3;

TPanel* TextPanel(TFrmParametrBiezacy* Form, TWinControl* Parent, const char* Name, const QString& Text)
{
    auto* panel = Make<TPanel>(Form, Parent, Name, 0, Text);
    panel->SetAlign(alClient);
    panel->SetAlignWithMargins(true);
    panel->Margins()->SetMargins(Margin, Margin, Margin, Margin);
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvLowered);
    panel->SetParentColor(true);
    // Each panel needs a font of its own, since Resize fits the title and the value separately;
    // the face and height set here are only the start.
    panel->SetParentFont(false);
    panel->Font()->SetName(QStringLiteral("Tahoma"));
    panel->Font()->SetHeight(-11);
    return panel;
}

} // namespace

TFrmParametrBiezacy::TFrmParametrBiezacy(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmParametrBiezacy"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetKeyPreview(true);
    resize(435, 210);
    SetConstraints({ 140, 120, 0, 0 });
    GridPanel1 = Make<TCustomGridPanel>(this, this, "GridPanel1");
    GridPanel1->SetAlign(alClient);
    GridPanel1->SetBevelOuter(bvNone);
    GridPanel1->SetShowCaption(false);
    GridPanel1->SetPercentShares({ 100 }, { 25, 75 });
    pnlTytul = TextPanel(this, GridPanel1, "pnlTytul", QStringLiteral("-"));
    pnlWielkosc = TextPanel(this, GridPanel1, "pnlWielkosc", QStringLiteral("0"));
    // The title's lower margin already leaves 3 pixels between the panels; a top margin here would
    // make it 6.
    pnlWielkosc->Margins()->SetTop(0);
}

// Turns a format such as "#.## V" into "0.00 V", so that digits are measured. The text is only
// stored: the fonts change with the next Resize.
void TFrmParametrBiezacy::SetSizingTemplate(const QString& Text)
{
    FSizingTemplate = Text;
    FSizingTemplate.replace(QLatin1Char('#'), QLatin1Char('0'));
}

void TFrmParametrBiezacy::Resize()
{
    FitLiveValueFont(pnlTytul, pnlTytul->Caption(), true);
    // The template goes first and the caption second, so the second call starts from the font
    // fitted to the template.
    FitLiveValueFont(pnlWielkosc, FSizingTemplate, true);
    FitLiveValueFont(pnlWielkosc, pnlWielkosc->Caption(), false);
    TForm::Resize();
}

void TFrmParametrBiezacy::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
        Close();
    TForm::KeyDown(Key, Shift);
}
