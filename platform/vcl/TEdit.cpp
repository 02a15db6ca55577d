#include "platform/vcl/TEdit.h"

#include <QLineEdit>

TEdit::TEdit(TComponent* AOwner) : TWrapperControl(AOwner, new QLineEdit), FLine(static_cast<QLineEdit*>(Inner()))
{
    FLine->setObjectName(QStringLiteral("line"));
    resize(121, AutoHeight());
    QObject::connect(FLine, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TEdit::~TEdit() = default;

QString TEdit::Text() const
{
    return FLine->text();
}

void TEdit::SetText(const QString& Value)
{
    TWinControl::SetCaption(Value);
    FLine->setText(Value);
}

int TEdit::MaxLength() const
{
    return FLine->maxLength() == 32767 ? 0 : FLine->maxLength();
}

void TEdit::SetMaxLength(int Value)
{
    FLine->setMaxLength(Value > 0 ? Value : 32767);
}

bool TEdit::ReadOnly() const
{
    return FLine->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    FLine->setReadOnly(Value);
}

bool TEdit::Modified() const
{
    return FLine->isModified();
}

void TEdit::SetModified(bool Value)
{
    FLine->setModified(Value);
}

int TEdit::SelStart() const
{
    return FLine->hasSelectedText() ? FLine->selectionStart() : FLine->cursorPosition();
}

int TEdit::SelLength() const
{
    return FLine->hasSelectedText() ? FLine->selectionLength() : 0;
}

void TEdit::SetSel(int Start, int End)
{
    FLine->setSelection(Start, End - Start);
}

void TEdit::SelectAll()
{
    FLine->selectAll();
}

int TEdit::CharFromPos(const QPoint& Point) const
{
    return FLine->cursorPositionAt(FLine->mapFrom(this, Point));
}

void TEdit::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    const Qt::Alignment horizontal = Value == taLeftJustify ? Qt::AlignLeft
        : Value == taRightJustify                           ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
    FLine->setAlignment(horizontal | Qt::AlignVCenter);
}

int TEdit::AutoHeight() const
{
    return FLine->sizeHint().height();
}
