/*
 * Works out the size a control needs to show its present text whole: the text is measured in the
 * field's font, and the widget's style adds what it draws around it.
 */
#include "mainwindow/TTextNeed.h"

#include "platform/vcl/TWrapperControl.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace TTextNeed {

namespace {

// A line edit keeps its text this far inside its contents on either side,
// and the cursor after the last letter takes a pixel more.
constexpr int TextInset = 2;
constexpr int Cursor = 1;

// A text 50 pixels wide in a field without margins needs 50 + 4 + 1 = 55.
int TextWidth(const QLineEdit& Field)
{
    const QMargins margins = Field.textMargins();
    return QFontMetrics(Field.font()).horizontalAdvance(Field.text()) + 2 * TextInset + margins.left() + margins.right()
        + Cursor;
}

} // namespace

QSize Of(const TWrapperControl& Control)
{
    QWidget& inner = *Control.Inner();
    // A list without an edit field fails this test and the next one, and so ends at its size hint.
    if (auto* list = qobject_cast<QComboBox*>(&inner); list && list->lineEdit()) {
        QStyleOptionComboBox option;
        // initFrom sets only what all widgets share, so what the style must know of the list is
        // filled in by hand.
        option.initFrom(list);
        option.editable = true;
        option.frame = list->hasFrame();
        const QSize contents(TextWidth(*list->lineEdit()), QFontMetrics(list->font()).height());
        return list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, list);
    }
    if (auto* field = qobject_cast<QLineEdit*>(&inner)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        // A field without a frame must report a width of 0, or the style would add room for one.
        option.lineWidth
            = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QSize contents(TextWidth(*field), QFontMetrics(field->font()).height());
        return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, field);
    }
    return inner.sizeHint();
}

} // namespace TTextNeed
