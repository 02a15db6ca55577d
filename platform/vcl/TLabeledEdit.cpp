/*
 * Joins a label and an edit in one control: captions go to the label, text and the read-only state
 * to the edit, and resizeEvent places both.
 */
#include "platform/vcl/TLabeledEdit.h"

#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"

TLabeledEdit::TLabeledEdit(TComponent* AOwner) : TWinControl(AOwner), FLabel(new TLabel(this)), FEdit(new TEdit(this))
{
    FLabel->SetParent(this);
    FEdit->SetParent(this);
    // Leaves the edit 21 pixels below the label.
    resize(121, LabelHeight + 21);
}

void TLabeledEdit::SetCaption(const QString& Value)
{
    TWinControl::SetCaption(Value);
    // The caption is held twice, here and in the label, so both are set together.
    FLabel->SetCaption(Value);
}

QString TLabeledEdit::Text() const
{
    return FEdit->Text();
}

void TLabeledEdit::SetText(const QString& Value)
{
    FEdit->SetText(Value);
}

void TLabeledEdit::SetReadOnly(bool Value)
{
    FEdit->SetReadOnly(Value);
}

void TLabeledEdit::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    FLabel->SetBounds(0, 0, width(), LabelHeight);
    FEdit->SetBounds(0, LabelHeight, width(), height() - LabelHeight);
}
