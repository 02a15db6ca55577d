#include "platform/vcl/TEdit.h"

#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>
#include <vector>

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
    // Qt lays the text out anew even when it is the text shown. Setting it
    // again would leave the cursor at its end, nothing selected and nothing
    // to undo; an edit in that state already is as it would be.
    const bool settled = !FLine->hasFocus() && !FLine->isModified() && !FLine->hasSelectedText()
        && !FLine->isUndoAvailable() && !FLine->isRedoAvailable() && FLine->cursorPosition() == FLine->text().size();
    if (!settled || FLine->text() != text)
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
    // The same for every plain edit of one font and style: measured once,
    // since measuring polishes the edit and loads its font.
    struct TMeasured {
        QFont Font;
        QString Style;
        int Height;
    };
    static std::vector<TMeasured> measured;
    const bool plain = FLine->hasFrame() && FLine->textMargins().isNull() && FLine->contentsMargins().isNull();
    if (!plain)
        return FLine->sizeHint().height();
    const QString style = FLine->style()->name();
    for (const TMeasured& known : measured)
        if (known.Font == FLine->font() && known.Style == style)
            return known.Height;
    measured.push_back({ FLine->font(), style, FLine->sizeHint().height() });
    return measured.back().Height;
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

void TEdit::Dispatch(TMessage& Message)
{
    TWrapperControl::Dispatch(Message);
    if (Message.Msg != CM_COLORCHANGED)
        return;
    // The control's colour fills the text area of the enabled edit; a
    // disabled one keeps the style's greyed field.
    const QColor colour = GraphicsColor::ToQColor(Color());
    QPalette colors = FLine->palette();
    if (colors.isBrushSet(QPalette::Active, QPalette::Base) && colors.color(QPalette::Active, QPalette::Base) == colour)
        return;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        colors.setColor(group, QPalette::Base, colour);
    FLine->setPalette(colors);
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
