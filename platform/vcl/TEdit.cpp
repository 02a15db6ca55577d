#include "platform/vcl/TEdit.h"

#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// Turns what is typed or pasted into capitals as it comes in.
class TUpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& Input, int&) const override
    {
        Input = Input.toUpper();
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(TComponent* AOwner) : TWrapperControl(AOwner, new QLineEdit), FLine(static_cast<QLineEdit*>(Inner()))
{
    FLine->setObjectName(QStringLiteral("line"));
    resize(121, AutoHeight());
    FLine->installEventFilter(this);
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
    const QString text = FCharCase == ecUpperCase ? Value.toUpper() : Value;
    TWinControl::SetCaption(text);
    FLine->setText(text);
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

void TEdit::SetCharCase(TEditCharCase Value)
{
    FCharCase = Value;
    delete FLine->validator();
    FLine->setValidator(Value == ecUpperCase ? new TUpperCase(FLine) : nullptr);
    if (Value == ecUpperCase)
        FLine->setText(FLine->text().toUpper());
}

int TEdit::MaxLength() const
{
    return FLine->maxLength() == 32767 ? 0 : FLine->maxLength();
}

void TEdit::SetMaxLength(int Value)
{
    FLine->setMaxLength(Value > 0 ? Value : 32767);
}

bool TEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FLine) {
        if (Event->type() == QEvent::FocusIn && OnEnter) {
            OnEnter(this);
        } else if (Event->type() == QEvent::FocusOut && OnExit) {
            OnExit(this);
        } else if (Event->type() == QEvent::KeyPress && OnKeyDown) {
            auto* key = static_cast<QKeyEvent*>(Event);
            std::uint16_t code = VirtualKeys::FromKeyEvent(*key);
            OnKeyDown(this, code, TShiftState::FromQt(key->modifiers()));
            if (code == 0)
                return true;
        }
    }
    return TWrapperControl::eventFilter(Watched, Event);
}
