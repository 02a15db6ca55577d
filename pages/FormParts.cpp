/*
 * Assembles common parts of windows built in code: stacked bands, coloured headers, fixed dialogs
 * and a closing button row. Header builds on Band, and both Band and CloseButtonRow on Make. A
 * form gets its size from FixedDialog before CloseButtonRow is called, which places its controls
 * by that size.
 */
#include "pages/FormParts.h"

#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TForm.h"

namespace FormParts {

namespace {

constexpr TColor HeaderColour = 14781982;

} // namespace

TCustomPanel* Band(TComponent* Owner, TWinControl* Parent, const char* Name, int Height)
{
    auto* panel = Make<TCustomPanel>(Owner, Parent, Name);
    panel->SetBevelOuter(bvNone);
    // Top-aligned controls stack in the order of their places.
    panel->SetBounds(0, Parent->ControlCount() * 1000, Parent->Width(), Height);
    // Aligned once its place is set. Make has already given the panel its parent, so the count
    // includes it: a third control starts at 3000, below the two stacked before.
    panel->SetAlign(alTop);
    return panel;
}

TCustomPanel* Header(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Text, int Height)
{
    TCustomPanel* header = Band(Owner, Parent, Name, Height);
    header->SetTag(Tag);
    header->SetCaption(Text);
    header->SetParentBackground(false);
    header->SetColor(HeaderColour);
    header->Font()->SetColor(0xFFFFFF);
    header->Font()->SetStyle(TFontStyles{ fsBold });
    return header;
}

void FixedDialog(TForm* Form, const char* Name, int TitleTag, const QString& Title, int Width, int Height,
    int FontHeight)
{
    Form->SetName(QString::fromLatin1(Name));
    Form->SetTag(TitleTag);
    Form->SetCaption(Title);
    Form->SetPosition(poOwnerFormCenter);
    // Qt hides a window whose flags change, so this belongs before the window is shown.
    Form->setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Form->setFixedSize(Width, Height);
    Form->Font()->SetName(QStringLiteral("Tahoma"));
    Form->Font()->SetHeight(FontHeight);
}

TButton* CloseButtonRow(TForm* Form, TCustomPanel*& Row)
{
    Row = Make<TCustomPanel>(Form, Form, "pnlPrzyciski");
    Row->SetBevelOuter(bvNone);
    Row->SetBounds(0, Form->height() - ButtonRowHeight, Form->width(), ButtonRowHeight);
    Row->SetAlign(alBottom);
    auto* close = Make<TButton>(Form, Row, "btnZamknijOkno", 19, QStringLiteral("Закрыть"));
    // In a form 400 wide the button spans 270 to 388, leaving 12 at the right edge.
    close->SetBounds(Form->width() - 130, 8, 118, 28);
    close->SetCancel(true);
    return close;
}

} // namespace FormParts
