#include "mainwindow/TTextRoom.h"

#include "controls/TSpinner.h"
#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TEdit.h"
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
    new TTextRoom(Controls.front()->Parent(), Controls, Gap, kRun);
}

void TTextRoom::KeepWidth(TWrapperControl* Field)
{
    KeepWidth(Field, Field);
}

void TTextRoom::KeepWidth(Vcl::Morvctrls::TSpinner* Spinner)
{
    KeepWidth(Spinner->Edit(), Spinner);
}

void TTextRoom::KeepWidth(TWrapperControl* Field, TControl* Holder)
{
    auto* room = new TTextRoom(Holder->Parent(), { Field }, 0, kWidth);
    room->FControls.front().Holder = Holder;
    room->FControls.front().Designed = Holder->geometry();
    auto* list = qobject_cast<QComboBox*>(Field->Inner());
    if (auto* field = list ? list->lineEdit() : qobject_cast<QLineEdit*>(Field->Inner()))
        QObject::connect(field, &QLineEdit::textChanged, room, [room] { room->Fit(); });
}

void TTextRoom::KeepColumn(TWrapperControl* Control)
{
    auto* room = new TTextRoom(Control->Parent(), { Control }, 0, kColumn);
    const TCellCollection& columns = *dynamic_cast<TCustomGridPanel&>(*Control->Parent()).ColumnCollection();
    double total = 0;
    for (int column = 0; column < columns.Count(); ++column)
        total += columns.Items(column)->Value();
    for (int column = 0; column < columns.Count(); ++column)
        room->FShares.push_back(100.0 * columns.Items(column)->Value() / total);
    // The grid's width changes the share the text needs.
    Control->Parent()->installEventFilter(room);
}

TTextRoom::TTextRoom(TWinControl* Bar, const std::vector<TWrapperControl*>& Controls, int Gap, TKeep Keep)
    : QObject(Bar)
    , FBar(Bar)
    , FGap(Gap)
    , FKeep(Keep)
    , FBarHeight(Bar->Height())
{
    for (TWrapperControl* control : Controls) {
        FControls.push_back({ control, control->geometry(), control });
        control->Inner()->installEventFilter(this);
        control->installEventFilter(this);
    }
    // A run of several wraps to the bar's width.
    if (Keep == kRun && Controls.size() > 1)
        Bar->installEventFilter(this);
}

bool TTextRoom::eventFilter(QObject* Watched, QEvent* Event)
{
    // A new font comes to the inner widget; a new text makes it ask its
    // shown parent for a new layout, and a text changed while hidden shows
    // with the control.
    const bool inner = Watched != nullptr && !qobject_cast<TWrapperControl*>(Watched);
    const QEvent::Type type = Event->type();
    const bool changed = Watched == FBar ? type == QEvent::Resize
        : inner                          ? type == QEvent::FontChange
                                         : type == QEvent::LayoutRequest || type == QEvent::Show;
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
    if (FKeep == kColumn)
        FitColumn();
    else
        FitRun();
    FFitting = false;
}

void TTextRoom::FitRun()
{
    // Where the first control stands now: the rows of a page may have moved
    // it since.
    const int start = FControls.front().Holder->Left();
    int left = start;
    // A run too long for its bar goes on in lines below, each as far below
    // the last as the first stands below the bar's top; the bar keeps the
    // first control's margin at its right.
    int line = 0, lineHeight = 0;
    int bottom = 0;
    for (const auto& [control, designed, holder] : FControls) {
        const QSize needed = Needed(*control);
        // A holder keeps what it sets beside the field.
        const int width = std::max(designed.width(), needed.width() + holder->Width() - control->Width());
        const int height = FKeep == kRun ? std::max(designed.height(), needed.height()) : holder->Height();
        if (FKeep == kRun && left > start && left + width > FBar->Width() - start) {
            left = start;
            line += lineHeight + FControls.front().Designed.top();
            lineHeight = 0;
        }
        const int top = FKeep == kRun ? designed.top() + line : holder->Top();
        holder->SetBounds(left, top, width, height);
        left += width + FGap;
        lineHeight = std::max(lineHeight, height);
        bottom = std::max(bottom, designed.top() + line + height);
    }
    if (FKeep == kRun) {
        // The bar keeps the room it had below its controls.
        int designedBottom = 0;
        for (const TPlaced& placed : FControls)
            designedBottom = std::max(designedBottom, placed.Designed.bottom() + 1);
        FBar->SetBounds(FBar->Left(), FBar->Top(), FBar->Width(), FBarHeight + bottom - designedBottom);
    }
}

void TTextRoom::FitColumn()
{
    auto& grid = dynamic_cast<TCustomGridPanel&>(*FBar);
    TWrapperControl* control = FControls.front().Control;
    const int width = grid.ClientRect().Width();
    const int index = grid.ControlCollection()->IndexOf(control);
    if (width <= 0 || index < 0)
        return;
    const auto kept = static_cast<std::size_t>(grid.ControlCollection()->Items(index)->Column());
    const double share = std::min(100.0, std::max(FShares[kept], 100.0 * Needed(*control).width() / width));
    // The others keep their proportions in what is left.
    const double others = 100.0 - FShares[kept];
    TCellCollection& columns = *grid.ColumnCollection();
    columns.BeginUpdate();
    for (std::size_t column = 0; column < FShares.size(); ++column)
        columns.Items(static_cast<int>(column))
            ->SetValue(column == kept ? share
                    : others > 0      ? FShares[column] * (100.0 - share) / others
                                      : 0);
    columns.EndUpdate();
}
