// The combo box whose open list fits its longest item, and its immediate
// repaint of a selection the program makes.
#include "controls/TMyComboBox.h"
#include "ControlFixture.h"
#include "platform/vcl/TScreen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <vector>

using namespace Vcl::Morvctrls;

namespace {

// Counts the paint events of the object it is installed on. Each comparison adds 0 or 1, and the
// filter returns false so that the watched widget still gets the event and really paints.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        Paints += Event->type() == QEvent::Paint;
        return false;
    }
};

TEST(TMyComboBox, TheOpenListIsAsWideAsTheLongestItemAndItsScrollBar)
{
    auto form = ShownForm(300, 200);
    // The expected width is the longest text plus pad. At 96 pixels per inch eight items add 8 and
    // ten items add 24, so the longer list needs 16 more for its scroll bar. Both pads grow with
    // the density: at 144 they are 8 * 1.5 = 12 and 24 * 1.5 = 36.
    struct Case {
        int items;
        int ppi;
        int pad;
    } cases[] = { { 10, 96, 24 }, { 8, 96, 8 }, { 10, 144, 36 }, { 8, 144, 12 } };
    for (const Case& c : cases) {
        auto* combo = new TMyComboBox(form.get());
        combo->SetParent(form.get());
        combo->SetBounds(10, 10, 60, 24);
        combo->show();
        for (int i = 0; i < c.items; ++i)
            combo->AddItem(i == 3 ? QStringLiteral("A much longer item text than the others") : QStringLiteral("x"), i);
        // The density is raised just around DropDown, which must therefore fix the width while it
        // opens the list. It goes back to 96 before the checks, so that neither the next case nor
        // another test inherits it.
        Screen().SetPixelsPerInch(c.ppi);
        combo->DropDown();
        Screen().SetPixelsPerInch(96);
        const int widest = QFontMetrics(combo->Font()->ToQFont()).horizontalAdvance(combo->ItemText(3));
        EXPECT_EQ(combo->DroppedWidth(), widest + c.pad) << c.items << " at " << c.ppi;
        // The view may be wider than asked, but never narrower, or the longest item would be cut.
        EXPECT_GE(combo->ComboBox()->view()->width(), widest + c.pad);
        combo->CloseUp();
        delete combo;
    }
}

TEST(TMyComboBox, AListFirstOpenedAfterFontChangesShowsTheLastFont)
{
    auto form = ShownForm(300, 200);
    auto* combo = new TMyComboBox(form.get());
    combo->AddItem(QStringLiteral("off"), 0);
    combo->AddItem(QStringLiteral("on"), 1);
    // Both font changes come before the combo box has a list, so the list has to pick them up when
    // it is built.
    combo->Font()->SetSize(14);
    combo->Font()->SetStyle(TFontStyles{ fsBold });
    // Many lists on a page cost nothing until one opens.
    EXPECT_EQ(combo->ComboBox()->findChild<QAbstractItemView*>(), nullptr);
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 120, 24);
    combo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->ComboBox()));
    QTest::mouseClick(combo->ComboBox(), Qt::LeftButton);
    // QComboBox::view() builds the list when there is none. It is called only after the click has
    // opened the list, and the check further up looks for a child widget instead, since view()
    // would itself create what must not exist yet.
    QAbstractItemView* list = combo->ComboBox()->view();
    ASSERT_TRUE(list->isVisible());
    const QFont shown = combo->ComboBox()->font();
    // Guards the comparisons below: had the combo box lost the bold font too, two equal default
    // fonts would pass.
    ASSERT_TRUE(shown.bold());
    EXPECT_EQ(list->font().pointSizeF(), shown.pointSizeF());
    EXPECT_TRUE(list->font().bold());
    combo->CloseUp();
}

TEST(TMyComboBox, TheWholeWidthFollowsNewItemsInEveryFontMeasuredBefore)
{
    // A layout measures a list in several fonts before it picks one; items
    // that arrive later count in each of them.
    auto form = ShownForm(300, 200);
    auto* combo = new TMyComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 120, 24);
    const QString shortText = QStringLiteral("Off"), longText = QStringLiteral("A much longer item than the others");
    combo->AddItem(shortText, 0);
    std::vector<QFont> fonts;
    std::vector<int> before;
    // Measures the one-item list in three sizes, so that WholeWidth has been asked for each font
    // before the longer item arrives.
    for (int pixels : { 11, 14, 17 }) {
        QFont font = combo->ComboBox()->font();
        font.setPixelSize(pixels);
        fonts.push_back(font);
        before.push_back(combo->WholeWidth(font));
    }
    // The width the longer text adds in one font. Whatever WholeWidth adds around the text is in
    // both measurements and cancels out in the difference, so the test needs no knowledge of it.
    const auto grown = [&](std::size_t Font) {
        const QFontMetrics metrics(fonts[Font]);
        return metrics.horizontalAdvance(longText) - metrics.horizontalAdvance(shortText);
    };
    combo->AddItem(longText, 1);
    for (std::size_t font = 0; font < fonts.size(); ++font)
        EXPECT_EQ(combo->WholeWidth(fonts[font]) - before[font], grown(font)) << fonts[font].pixelSize();
    // The widths must shrink again as well: a longest item remembered from before the clearing
    // would keep them too large.
    combo->ClearItems();
    combo->AddItem(shortText, 0);
    for (std::size_t font = 0; font < fonts.size(); ++font)
        EXPECT_EQ(combo->WholeWidth(fonts[font]), before[font]) << fonts[font].pixelSize();
}

TEST(TMyComboBox, ASelectionByTheProgramIsPaintedAtOnce)
{
    auto form = ShownForm(300, 200);
    auto* combo = new TMyComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 120, 24);
    combo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->ComboBox()));
    combo->AddItem(QStringLiteral("off"), 0);
    combo->AddItem(QStringLiteral("on"), 1);
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Lets the paints caused by showing and filling the box happen before the counter is
    // installed; otherwise they could be counted as the selection's.
    QCoreApplication::processEvents();
    TPaintCounter counter;
    combo->ComboBox()->installEventFilter(&counter);
    combo->SetItemIndex(1);
    EXPECT_EQ(counter.Paints, 1); // before the event loop runs again
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Index 7 is past the two items, so it clears the selection instead of keeping item 1.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->ComboBox()->removeEventFilter(&counter);
}

} // namespace
