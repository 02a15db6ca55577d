#include "mainwindow/TTextRoom.h"

#include "platform/vcl/TWrapperControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace {

// What a control's text needs: a field its text within its frame and
// margins, any other control what it says it needs.
QSize Needed(const TWrapperControl& Control)
{
    const QWidget& inner = *Control.Inner();
    const auto* list = qobject_cast<const QComboBox*>(&inner);
    const auto* field = list ? list->lineEdit() : qobject_cast<const QLineEdit*>(&inner);
    if (!field)
        return inner.sizeHint();
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // The field's own two pixels on either side of the text.
    const int frame = inner.width() - contents.width() + margins.left() + margins.right() + 4;
    return { QFontMetrics(field->font()).horizontalAdvance(field->text()) + frame + 1, 0 };
}

} // namespace

void TTextRoom::KeepRun(const std::vector<TWrapperControl*>& Controls, int Gap)
{
    new TTextRoom(Controls.front()->Parent(), Controls, Gap, true);
}

void TTextRoom::KeepWidth(TWrapperControl* Field)
{
    auto* room = new TTextRoom(Field->Parent(), { Field }, 0, false);
    auto* list = qobject_cast<QComboBox*>(Field->Inner());
    if (auto* field = list ? list->lineEdit() : qobject_cast<QLineEdit*>(Field->Inner()))
        QObject::connect(field, &QLineEdit::textChanged, room, [room] { room->Fit(); });
}

TTextRoom::TTextRoom(TWinControl* Bar, const std::vector<TWrapperControl*>& Controls, int Gap, bool Heights)
    : QObject(Bar)
    , FBar(Bar)
    , FGap(Gap)
    , FHeights(Heights)
    , FBarHeight(Bar->Height())
{
    for (TWrapperControl* control : Controls) {
        FControls.push_back({ control, control->geometry() });
        control->Inner()->installEventFilter(this);
        control->installEventFilter(this);
    }
}

bool TTextRoom::eventFilter(QObject* Watched, QEvent* Event)
{
    // A new font comes to the inner widget; a new text makes it ask its
    // shown parent for a new layout, and a text changed while hidden shows
    // with the control.
    const bool inner = Watched != nullptr && !qobject_cast<TWrapperControl*>(Watched);
    const QEvent::Type type = Event->type();
    const bool changed = inner ? type == QEvent::FontChange : type == QEvent::LayoutRequest || type == QEvent::Show;
    // Fitted once the font has reached every control of the run.
    if (changed && !std::exchange(FPending, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                FPending = false;
                Fit();
            },
            Qt::QueuedConnection);
    return QObject::eventFilter(Watched, Event);
}

void TTextRoom::Fit()
{
    if (std::exchange(FFitting, true))
        return;
    // Where the first control stands now: the rows of a page may have moved
    // it since.
    int left = FControls.front().Control->Left();
    int bottom = 0;
    for (const auto& [control, designed] : FControls) {
        const QSize needed = Needed(*control);
        const int width = std::max(designed.width(), needed.width());
        const int height = FHeights ? std::max(designed.height(), needed.height()) : control->Height();
        control->SetBounds(left, control->Top(), width, height);
        left += width + FGap;
        bottom = std::max(bottom, designed.top() + height);
    }
    if (FHeights) {
        // The bar keeps the room it had below its controls.
        int designedBottom = 0;
        for (const TPlaced& placed : FControls)
            designedBottom = std::max(designedBottom, placed.Designed.bottom() + 1);
        FBar->SetBounds(FBar->Left(), FBar->Top(), FBar->Width(), FBarHeight + bottom - designedBottom);
    }
    FFitting = false;
}
