#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>
#include <QHash>

namespace {

struct TKey {
    QFont Font;
    QString Text;
    bool operator==(const TKey& Other) const { return Text == Other.Text && Font == Other.Font; }
};

size_t qHash(const TKey& Key, size_t Seed)
{
    return qHashMulti(Seed, Key.Font, Key.Text);
}

// Texts of a program's windows are few; a bound keeps texts that change
// with every value (counters, readings) from growing the table for ever.
constexpr qsizetype MostWidths = 4096;

} // namespace

int TTextWidths::Of(const QFont& Font, const QString& Text)
{
    // Each thread measures with its own fonts and keeps its own widths.
    thread_local QHash<TKey, int> widths;
    TKey key{ Font, Text };
    if (const auto found = widths.constFind(key); found != widths.cend())
        return found.value();
    if (widths.size() >= MostWidths)
        widths.clear();
    const int width = QFontMetrics(Font).horizontalAdvance(Text);
    widths.insert(std::move(key), width);
    return width;
}
