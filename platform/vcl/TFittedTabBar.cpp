#include "platform/vcl/TFittedTabBar.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>

TFittedTabBar::TFittedTabBar(QWidget* Parent) : QTabBar(Parent)
{
}

bool TFittedTabBar::Fits(QSize Room) const
{
    int width = 0;
    for (int index = 0; index < count(); ++index)
        if (isTabVisible(index)) {
            const QSize tab = minimumTabSizeHint(index);
            width += tab.width();
            if (Room.height() > 0 && tab.height() > Room.height())
                return false;
        }
    return width <= Room.width();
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
    // From the inherited font down, one pixel at a time: the first that
    // fits, or the smallest.
    setFont(QFont());
    for (int size = QFontInfo(inherited).pixelSize() - 1; size >= SmallestFont && !Fits(Room); --size) {
        QFont smaller;
        smaller.setPixelSize(size);
        setFont(smaller);
    }
    FFitted = fitted;
    FFitting = false;
}

void TFittedTabBar::resizeEvent(QResizeEvent* Event)
{
    FitTo(size());
    QTabBar::resizeEvent(Event);
}

void TFittedTabBar::tabLayoutChange()
{
    // A tab added, removed, renamed or shown again, or the inherited font
    // changed: the row is fitted again.
    FitTo(size());
    QTabBar::tabLayoutChange();
}
