#include "platform/vcl/TFittedTabBar.h"

#include "platform/vcl/TTabPaddingStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QStyle>

#include <algorithm>
#include <utility>

TFittedTabBar::TFittedTabBar(QWidget* Parent) : QTabBar(Parent), FStyle(new TTabPaddingStyle)
{
    FStyle->setParent(this);
    setStyle(FStyle);
}

int TFittedTabBar::Needed(int Height) const
{
    int width = 0;
    for (int index = 0; index < count(); ++index)
        if (isTabVisible(index)) {
            const QSize tab = minimumTabSizeHint(index);
            width += tab.width();
            if (Height > 0 && tab.height() > Height)
                return -1;
        }
    return width;
}

bool TFittedTabBar::Fits(QSize Room) const
{
    const int needed = Needed(Room.height());
    return needed >= 0 && needed <= Room.width();
}

void TFittedTabBar::FitTo(QSize Room)
{
    if (FFitting)
        return;
    const QFont inherited = parentWidget() ? parentWidget()->font() : QApplication::font();
    QString fitted = QStringLiteral("%1 %2 %3").arg(Room.width()).arg(Room.height()).arg(inherited.toString());
    for (int index = 0; index < count(); ++index)
        fitted += QLatin1Char('\n') + (isTabVisible(index) ? tabText(index) : QString());
    if (fitted == FFitted)
        return;
    FFitting = true;
    // The whole padding in the inherited font; then half of it, in that
    // font and down from it one pixel at a time: the first that fits, or
    // the smallest.
    const bool narrowed = FStyle->Narrowed();
    FStyle->SetNarrowed(false);
    setFont(QFont());
    FStyle->SetNarrowed(!Fits(Room));
    // The tabs' texts grow with the font and their padding does not, so no
    // size above the one in proportion to the room fits: the search starts
    // there (a pixel above, for a text a hinted size widens unevenly), each
    // size tried being a font loaded.
    const int inheritedSize = QFontInfo(inherited).pixelSize();
    int start = inheritedSize - 1;
    if (const int needed = Needed(Room.height()); needed > Room.width())
        start = std::min(start, std::max(SmallestFont, inheritedSize * Room.width() / needed + 1));
    for (int size = start; size >= SmallestFont && !Fits(Room); --size) {
        QFont smaller;
        smaller.setPixelSize(size);
        setFont(smaller);
    }
    if (FStyle->Narrowed() != narrowed) {
        // The tabs take their new padding.
        QEvent restyled(QEvent::StyleChange);
        QApplication::sendEvent(this, &restyled);
    }
    FWhole = Fits(Room);
    FFitted = fitted;
    FFitting = false;
}

std::vector<int> TFittedTabBar::RowsIn(int Width)
{
    FitTo({ QWIDGETSIZE_MAX, 0 });
    std::vector<int> rows;
    int row = 0;
    int used = 0;
    for (int index = 0; index < count(); ++index) {
        const int width = isTabVisible(index) ? tabSizeHint(index).width() : 0;
        if (used > 0 && used + width > Width) {
            ++row;
            used = 0;
        }
        rows.push_back(row);
        used += width;
    }
    return rows;
}

void TFittedTabBar::ShowTabs(const std::vector<bool>& Shown, QSize Room)
{
    // Fitted once, to the room, rather than after each tab. Only the tabs
    // that change are set: Qt's setTabVisible forgets a layout still owed
    // when a tab stays as it was, and a hidden row's renamed tabs would show
    // at their old names' widths.
    FHeld = true;
    for (int index = 0; index < count(); ++index)
        if (const bool shown = index < static_cast<int>(Shown.size()) && Shown[static_cast<std::size_t>(index)];
            shown != isTabVisible(index))
            setTabVisible(index, shown);
    FHeld = false;
    FitTo(Room);
}

void TFittedTabBar::resizeEvent(QResizeEvent* Event)
{
    FitTo(size());
    QTabBar::resizeEvent(Event);
}

void TFittedTabBar::showEvent(QShowEvent* Event)
{
    // What changed while it was hidden is fitted as it shows.
    FitTo(size());
    QTabBar::showEvent(Event);
}

void TFittedTabBar::tabLayoutChange()
{
    // A tab added, removed, renamed or shown again, or the inherited font
    // changed: a shown row is fitted again once the changes made in a row
    // are over. A hidden one waits to be shown: a window building or
    // translating its tabs one by one would fit them at each.
    if (isVisible() && !FHeld && !std::exchange(FFitPending, true))
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    QTabBar::tabLayoutChange();
}

bool TFittedTabBar::event(QEvent* Event)
{
    if (Event->type() == QEvent::LayoutRequest && std::exchange(FFitPending, false))
        FitTo(size());
    return QTabBar::event(Event);
}
