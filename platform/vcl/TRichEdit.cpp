/*
 * Keeps the text as given in FText beside the copy shown by a child QTextEdit, which has no
 * carriage returns; ShownPosition leads from a position in the first to one in the second. SetText
 * replaces both and AppendLine extends both, so a new way to change the text must do the same.
 * Colours are character formats on ranges of the document, hence SetTextFont recolours the whole
 * text and overrides ranges coloured before.
 */
#include "platform/vcl/TRichEdit.h"

#include "platform/vcl/GraphicsColor.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner), FEdit(new QTextEdit(this))
{
    FEdit->setReadOnly(true);
    FEdit->setFrameShape(QFrame::NoFrame);
    FEdit->setFocusPolicy(Qt::NoFocus);
    FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    FEdit->document()->setDocumentMargin(0);
    SetVisible(false);
}

TRichEdit::~TRichEdit() = default;

QString TRichEdit::Text() const
{
    return FText;
}

void TRichEdit::SetText(const QString& Value)
{
    // Set before the colouring below, which limits its positions to the length of FText.
    FText = Value;
    FEdit->setPlainText(QString(Value).remove(QLatin1Char('\r')));
    ColorRange(0, static_cast<int>(Value.size()), FTextColor);
    if (FHideWhenEmpty)
        SetVisible(!Value.isEmpty());
}

int TRichEdit::LineCount() const
{
    if (FText.isEmpty())
        return 0;
    QTextDocument* document = FEdit->document();
    // Wraps the document at the control's present width, so the count does not depend on an
    // earlier layout.
    document->setTextWidth(width());
    int lines = 0;
    // A block that reports no lines still counts as one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(block.layout()->lineCount(), 1) : 1;
    // A closing line break opens no line of its own.
    return FText.endsWith(QLatin1Char('\n')) ? lines - 1 : lines;
}

int TRichEdit::ShownPosition(int Position) const
{
    const int at = std::clamp(Position, 0, static_cast<int>(FText.size()));
    // Takes off the carriage returns before the position: in "a\r\nb" the b is at 3 and shown at
    // 2.
    return at - static_cast<int>(QStringView(FText).left(at).count(QLatin1Char('\r')));
}

void TRichEdit::ColorRange(int Start, int Length, TColor Color)
{
    QTextCursor cursor(FEdit->document());
    cursor.setPosition(ShownPosition(Start));
    // KeepAnchor leaves the anchor at the start, so this move selects the range. Merging the
    // format then changes the colour and nothing else.
    cursor.setPosition(ShownPosition(Start + Length), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(GraphicsColor::ToQColor(Color));
    cursor.mergeCharFormat(format);
}

void TRichEdit::SetBackground(TColor Value)
{
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, GraphicsColor::ToQColor(Value));
    FEdit->setPalette(palette);
}

void TRichEdit::SetTextFont(int Size, TColor Color)
{
    Font()->SetSize(Size);
    Font()->SetColor(Color);
    FEdit->setFont(Font()->ToQFont());
    FTextColor = Color;
    ColorRange(0, static_cast<int>(Text().size()), Color);
}

void TRichEdit::SetLogView(const QString& Family, int Size)
{
    // From here on SetText no longer changes whether the control shows.
    FHideWhenEmpty = false;
    FEdit->setFocusPolicy(Qt::StrongFocus);
    FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FEdit->setLineWrapMode(QTextEdit::NoWrap);
    FEdit->setFrameShape(QFrame::StyledPanel);
    FEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // OnEnter depends on this filter, which is installed only here, so the event fires only for a
    // log view.
    FEdit->installEventFilter(this);
    Font()->SetName(Family);
    Font()->SetSize(Size);
    FEdit->setFont(Font()->ToQFont());
    SetVisible(true);
}

void TRichEdit::AppendLine(const QString& Line, TColor Color)
{
    QTextDocument* document = FEdit->document();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // The break goes before the new line, not after it: appending a and then b gives "a\nb". Empty
    // text gets no break.
    if (!FText.isEmpty()) {
        end.insertBlock();
        FText += QLatin1Char('\n');
    }
    QTextCharFormat format;
    format.setForeground(GraphicsColor::ToQColor(Color));
    end.insertText(Line, format);
    FText += Line;
    // Moving the caret also drops a selection made in the view.
    if (!FHideSelection || FEdit->hasFocus()) {
        FEdit->setTextCursor(end);
        FEdit->ensureCursorVisible();
    }
}

bool TRichEdit::Focused() const
{
    return FEdit->hasFocus();
}

void TRichEdit::SetFocus()
{
    FEdit->setFocus(Qt::OtherFocusReason);
}

bool TRichEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEdit && Event->type() == QEvent::FocusIn && OnEnter)
        OnEnter(this);
    return TWinControl::eventFilter(Watched, Event);
}

void TRichEdit::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    FEdit->setGeometry(0, 0, width(), height());
}
