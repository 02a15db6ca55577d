// The setting editor: its layout, the value it takes from its spinner or
// list through FOnScroll, its warning colour, disabled state and focus.
#include "controls/TKontrolkaNastaw.h"
#include "ControlFixture.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "platform/vcl/TEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <vector>

using namespace Vcl::Morvctrls;

namespace {

// Scrolls keeps each value as it arrived, before any replacement, while ValuesAtChange keeps what
// Value() returned at the moment of the change. Comparing the two shows which event came first, as
// in the spinner test.
struct TEditorRecorder {
    std::vector<std::pair<TScrollCode, int>> Scrolls;
    std::vector<int> ValuesAtChange;
    int Replace = -1; // a value the scroll handler puts in place of 3
    void Scroll(TObject*, TScrollCode Code, int& Value)
    {
        Scrolls.emplace_back(Code, Value);
        // Value is a reference, so writing to it changes what the editor goes on to store. With
        // Replace at 5, an incoming 3 is recorded as 3 and leaves as 5; the default of -1 keeps
        // replacement off.
        if (Value == 3 && Replace >= 0)
            Value = Replace;
    }
    // The cast holds because only a TKontrolkaNastaw's FOnChange is bound to this method. Binding
    // it to another kind of sender would read the wrong object.
    void Change(TObject* Sender) { ValuesAtChange.push_back(static_cast<TKontrolkaNastaw*>(Sender)->Value()); }
};

// The editor is created with the form as owner and parent, so the raw pointer is never deleted
// here. Both events are bound before any test acts, so a test that counts events must allow for
// those its own preparation causes.
class KontrolkaNastawTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form = ShownForm(500, 200);
    TKontrolkaNastaw* editor = nullptr;
    TEditorRecorder recorder;

    void SetUp() override
    {
        editor = new TKontrolkaNastaw(form.get());
        editor->SetParent(form.get());
        editor->SetBounds(10, 10, 400, 25);
        editor->FOnScroll = TScrollEvent(&recorder, &TEditorRecorder::Scroll);
        editor->FOnChange = TNotifyEvent(&recorder, &TEditorRecorder::Change);
    }
    void UseList()
    {
        // The values 1, 3 and 5 sit at indexes 0, 1 and 2. Index and value differ for each item,
        // so mixing them up fails a test, and the gaps leave values such as 4 that no item
        // carries.
        for (int value : { 1, 3, 5 })
            editor->List()->AddItem(QStringLiteral("item %1").arg(value), value);
        editor->List()->SetVisible(true);
    }
    void UseSpinner()
    {
        editor->List()->SetVisible(false);
        editor->Spinner()->SetVisible(true);
    }
    // The user steps the list onto the item at Index with the Down key,
    // from the item above it.
    void Pick(int Index)
    {
        QComboBox* combo = editor->List()->ComboBox();
        // Index must be at least 1, as the list is first put on the item above. Pick(1) sets index
        // 0 from code, which reports nothing, and the Down key then moves to index 1 and value 3,
        // the one step that counts as the user's.
        editor->List()->SetItemIndex(Index - 1);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }
};

TEST_F(KontrolkaNastawTest, SharesTheWidthBetweenCaptionValueAndButton)
{
    UseSpinner();
    // With auto-size off, the height of 21 given next stays as set, and the expected rectangles
    // can rely on it.
    editor->Spinner()->SetAutoSize(false);
    editor->Spinner()->SetBounds(0, 0, 100, 21);
    editor->DetailsButton()->SetVisible(true);
    editor->Realign();
    // The value starts at half of 400, which is 200, and the caption ends 3 pixels before it at
    // 197. The button takes the last 21 pixels, from 379, so the spinner gets 379 - 200 = 179. A
    // height of 21 in 25 leaves 2 pixels above.
    EXPECT_EQ(editor->CaptionRect(), (TRect{ 5, 0, 197, 25 }));
    EXPECT_EQ(editor->Spinner()->geometry(), QRect(200, 2, 179, 21));
    EXPECT_EQ(editor->DetailsButton()->geometry(), QRect(379, 2, 21, 21));

    editor->DetailsButton()->SetVisible(false);
    editor->FCaptionShare = 0.25;
    // No Realign follows: the change of width alone has to lay the children out again with the
    // share just set. With the button hidden, the spinner runs to the right edge, 302 - 76 = 226.
    editor->SetBounds(10, 10, 302, 25);
    EXPECT_EQ(editor->Spinner()->geometry(), QRect(76, 2, 226, 21)); // trunc(75.5 + 0.5)
    EXPECT_EQ(editor->CaptionRect(), (TRect{ 5, 0, 73, 25 }));
}

// A technician must read the chosen value whole: where its share would cut
// the list's longest item, the caption gives way, as soon as the item comes.
TEST_F(KontrolkaNastawTest, AListIsNeverNarrowerThanItsLongestItem)
{
    UseList();
    editor->DetailsButton()->SetVisible(true);
    editor->Realign();
    EXPECT_EQ(editor->List()->Left(), 200) << "short items leave the caption its share";

    const QString longest = QStringLiteral("Ограничение времени впрыска, обогащение");
    editor->List()->AddItem(longest, 7);
    // AddItem is not followed by Realign here. The wait runs the event loop until the editor has
    // laid itself out for the new item, as a check made at once might still find the list at 200.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->List()->Left() < 200; }));
    // The new item follows the three from UseList, so its index is 3. It has to be selected
    // because currentText() is measured below.
    editor->List()->SetItemIndex(3);
    const QComboBox& combo = *editor->List()->ComboBox();
    QStyleOptionComboBox option;
    // The list's full width includes its frame and arrow, so the room for text has to be asked of
    // the style. initFrom fills in what any widget has, such as rectangle and font; the frame
    // belongs to combo boxes and is set separately.
    option.initFrom(&combo);
    option.frame = true;
    const QRect field
        = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    EXPECT_LE(combo.fontMetrics().horizontalAdvance(combo.currentText()), field.width() - 2);
    EXPECT_EQ(editor->CaptionRect().Right + 3, editor->List()->Left());
    EXPECT_EQ(editor->DetailsButton()->Left(), editor->List()->Left() + editor->List()->Width());
}

// The caption is painted over the editor's colour, wrapped between words
// inside its share of the width and nowhere else, alike on an editor
// disabled as read-only.
TEST_F(KontrolkaNastawTest, TheCaptionIsPaintedWrappedInsideItsShare)
{
    editor->SetBounds(10, 10, 400, 60);
    // A quarter of 400 leaves the caption less than 100 pixels, too little for this text on one
    // line, and the height of 60 gives the further lines room.
    editor->FCaptionShare = 0.25;
    editor->SetCaption(QStringLiteral("Switch-over temperature of the reducer"));
    // The warning colour gives a known, flat background, so a pixel of another colour counts as
    // caption ink. Neither the list nor the spinner is shown in this test, because its pixels
    // would count as ink too.
    editor->SetWarning(true);
    const QImage shot = editor->grab().toImage();
    const TRect room = editor->CaptionRect();
    std::vector<bool> inkRows(static_cast<std::size_t>(shot.height()));
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (PixelAt(shot, x, y) == TKontrolkaNastaw::WarningColor)
                continue;
            EXPECT_TRUE(x >= room.Left && x < room.Right && y >= room.Top && y < room.Bottom) << x << "," << y;
            inkRows[static_cast<std::size_t>(y)] = true;
        }
    int lines = 0;
    // A text line begins at a row with ink whose upper neighbour has none. Ink in rows 5 to 14 and
    // 20 to 29 would therefore count as 2, however many rows each line covers.
    for (std::size_t y = 0; y < inkRows.size(); ++y)
        lines += inkRows[y] && (y == 0 || !inkRows[y - 1]);
    EXPECT_GE(lines, 2) << "wrapped into lines";
    editor->SetEnabled(false);
    EXPECT_EQ(editor->grab().toImage(), shot) << "a read-only setting's caption looks the same";
}

TEST_F(KontrolkaNastawTest, AListChoiceGoesThroughTheScrollHandlerToTheValue)
{
    UseList();
    Pick(1);
    // The comparison is with the whole record, so it also proves that putting the list on index 0
    // from code raised no scroll event.
    EXPECT_EQ(recorder.Scrolls, (std::vector<std::pair<TScrollCode, int>>{ { scEndScroll, 3 } }));
    EXPECT_EQ(recorder.ValuesAtChange, std::vector{ 3 });

    recorder.Replace = 5;
    // The list goes back to value 1 and is stepped to 3 again. The handler turns 3 into 5, and the
    // list has to follow the replaced value to index 2 instead of staying on the item the user
    // reached.
    Pick(1);
    EXPECT_EQ(editor->Value(), 5);
    EXPECT_EQ(editor->List()->ItemIndex(), 2);
    EXPECT_EQ(recorder.ValuesAtChange.back(), 5);
}

TEST_F(KontrolkaNastawTest, TheWheelOverAListNotBeingEditedScrollsThePage)
{
    UseList();
    editor->SetPosition(3);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TWheelCounter page;
    form->installEventFilter(&page);
    QComboBox* combo = editor->List()->ComboBox();
    const QPoint over = combo->mapTo(form.get(), combo->rect().center());
    // A delta of -120 is one wheel notch downwards, which would take a focused list to its next
    // item. Without focus the selection stays at 1 and the notch reaches the filter on the form.
    WheelOn(form.get(), over, -120, 1000);
    EXPECT_EQ(editor->List()->ItemIndex(), 1);
    EXPECT_TRUE(recorder.Scrolls.empty());
    EXPECT_FALSE(combo->hasFocus()) << "the wheel takes no focus";
    EXPECT_EQ(page.Notches, 1);

    combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }));
    // The same notch at the same point now moves the list from index 1 to 2 and reports value 5,
    // so focus alone decides who gets the wheel.
    WheelOn(form.get(), over, -120, 2000);
    EXPECT_EQ(editor->List()->ItemIndex(), 2);
    EXPECT_EQ(recorder.Scrolls, (std::vector<std::pair<TScrollCode, int>>{ { scEndScroll, 5 } }));
    // The counter is local and ends before the fixture's form does, so it is taken off while both
    // exist.
    form->removeEventFilter(&page);
}

TEST_F(KontrolkaNastawTest, TheCaptionKeepsItsOwnStyleAndColourFromTheStart)
{
    TFont pageFont;
    pageFont.SetStyle({ fsBold, fsItalic });
    pageFont.SetColor(0x0000FF);
    pageFont.SetSize(13);
    // The page gets its bold, italic, red font before the editor exists, so the new editor meets
    // it on being given a parent. Of the three settings only the size may come through.
    form->SetFont(pageFont);
    auto* fresh = new TKontrolkaNastaw(form.get());
    fresh->SetParent(form.get());
    EXPECT_FALSE(fresh->ParentFont());
    EXPECT_EQ(fresh->Font()->Style(), TFontStyles{});
    EXPECT_NE(fresh->Font()->Color(), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(fresh->Font()->Size(), 13) << "the size does come from the page";
}

TEST_F(KontrolkaNastawTest, AValueNoItemCarriesLeavesTheListUnselected)
{
    UseList();
    editor->SetPosition(5);
    EXPECT_EQ(editor->List()->ItemIndex(), 2);
    // 4 lies between the items 3 and 5. The list is left without a selection instead of moving to
    // a neighbour, while the value and the spinner keep the exact number.
    editor->SetPosition(4);
    EXPECT_EQ(editor->List()->ItemIndex(), -1);
    EXPECT_EQ(editor->Value(), 4);
    EXPECT_EQ(editor->Spinner()->Position(), 4);
    EXPECT_TRUE(recorder.Scrolls.empty()); // the owner's value is no user's choice
}

TEST_F(KontrolkaNastawTest, ASpinnerStepReachesTheValueAtItsEndScroll)
{
    UseSpinner();
    editor->SetPosition(10);
    // Setting the position can report a change of its own. Clearing the record leaves just those
    // caused by the key.
    recorder.ValuesAtChange.clear();
    QLineEdit* line = editor->Spinner()->Edit()->LineEdit();
    // Press and release are sent apart, because the state between them is what is tested and a key
    // click would send both at once.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(line, &press);
    // While the key is down the handler already sees 11, but the editor still holds 10. It takes
    // over 11 when the release brings the end-scroll.
    EXPECT_EQ(recorder.Scrolls.back(), std::pair(scLineUp, 11));
    EXPECT_EQ(editor->Value(), 10);
    EXPECT_EQ(recorder.ValuesAtChange, std::vector{ 10 }); // the change comes before the end-scroll
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(line, &release);
    EXPECT_EQ(recorder.Scrolls.back(), std::pair(scEndScroll, 11));
    EXPECT_EQ(editor->Value(), 11);
}

TEST_F(KontrolkaNastawTest, DisablingHidesTheButtonsAndGreysTheEditorsOnly)
{
    UseSpinner();
    // The first argument is visibility, the second whether the value can be edited. The editor
    // itself has to stay enabled, since Qt gives a disabled widget no mouse clicks.
    editor->SetVisibleEnabled(true, false);
    EXPECT_EQ(editor->Spinner()->Style(), ssEdit);
    EXPECT_FALSE(editor->Spinner()->isEnabled());
    EXPECT_FALSE(editor->List()->isEnabled());
    EXPECT_TRUE(editor->isEnabled()) << "the caption stays clickable";
    editor->SetVisibleEnabled(true, true);
    EXPECT_EQ(editor->Spinner()->Style(), ssAll);
    EXPECT_TRUE(editor->Spinner()->isEnabled());
    editor->SetVisibleEnabled(false, true);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(KontrolkaNastawTest, TheWarningColourGoesBackToTheParents)
{
    form->SetColor(0x00E0E0);
    // The editor's own colour is set to show that it is not restored: ending the warning gives the
    // form's 0x00E0E0, not 0x123456.
    editor->SetColor(0x123456);
    editor->SetWarning(true);
    EXPECT_EQ(editor->Color(), TKontrolkaNastaw::WarningColor);
    editor->SetWarning(false);
    EXPECT_TRUE(editor->ParentColor());
    EXPECT_EQ(editor->Color(), static_cast<TColor>(0x00E0E0));
}

TEST_F(KontrolkaNastawTest, TheCaptionIsUnderlinedWhileTheEditorHasTheFocus)
{
    UseSpinner();
    editor->SetCaption(QStringLiteral("Switch-over temperature"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The point (10, 10) lies on the caption, left of the spinner. The click has to be passed on
    // as focus for whichever value editor is shown.
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Spinner()->Focused(); }, 30000));
    EXPECT_EQ(editor->Font()->Style(), TFontStyles{ fsUnderline });
    // The underline is the caption's alone; the spinner and the list keep their bold font with and
    // without focus.
    EXPECT_EQ(editor->Spinner()->Font()->Style(), TFontStyles{ fsBold });
    form->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->Spinner()->Focused(); }, 30000));
    EXPECT_EQ(editor->Font()->Style(), TFontStyles{});
    EXPECT_EQ(editor->List()->Font()->Style(), TFontStyles{ fsBold });
}

TEST_F(KontrolkaNastawTest, TabGoesFromTheValueToTheDetailsButtonWhicheverWasMadeFirst)
{
    // This edit gives Tab another place to go, so a details button left out of the order would be
    // noticed.
    auto* after = new TEdit(form.get());
    after->SetParent(form.get());
    after->SetBounds(10, 60, 100, 21);
    // The button is shown before the spinner, the reverse of the order in which Tab has to visit
    // them.
    editor->DetailsButton()->SetVisible(true);
    UseSpinner();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* line = editor->Spinner()->Edit()->LineEdit();
    line->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasFocus(); }));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_TRUE(editor->DetailsButton()->hasFocus());
    QTest::keyClick(editor->DetailsButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(line->hasFocus());
}

TEST_F(KontrolkaNastawTest, TheDetailsButtonAsksTheOwner)
{
    int asked = 0;
    struct TCounter {
        int* count;
        void Asked(TObject*) { ++*count; }
    } counter{ &asked };
    // The handler is bound to the editor, not to the button, so a click counts only if the editor
    // passes it on.
    editor->FOnDetailsClick = TNotifyEvent(&counter, &TCounter::Asked);
    editor->DetailsButton()->SetVisible(true);
    QTest::mouseClick(editor->DetailsButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor->DetailsButton()->Caption(), QStringLiteral("..."));
}

} // namespace
