#include "platform/vcl/TEdit.h"

#include <QLineEdit>

TEdit::TEdit(TComponent* AOwner) : TEmbeddedWidget(AOwner, new QLineEdit)
{
    resize(121, 21);
}

QLineEdit* TEdit::LineEdit() const
{
    return static_cast<QLineEdit*>(Inner());
}

QString TEdit::Text() const
{
    return LineEdit()->text();
}

void TEdit::SetText(const QString& Value)
{
    TWinControl::SetCaption(Value);
    QLineEdit* edit = LineEdit();
    if (edit->text() == Value)
        return;
    const int caret = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectionLength();
    edit->setText(Value);
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(caret);
}

bool TEdit::ReadOnly() const
{
    return LineEdit()->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    LineEdit()->setReadOnly(Value);
}
