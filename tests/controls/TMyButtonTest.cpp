// Push buttons: clicks by Space, Enter, Esc and the mouse, default and
// cancel roles on a form, radio groups, states, images and scaling.
#include "controls/TMyButton.h"
#include "ControlFixture.h"
#include "controls/TDulmarButtonControl1.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomImageList.h"
#include "tests/support/PixelCount.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace Vcl::Morvctrls;

namespace {

struct Clicks {
    int Count = 0;
    void Click(TObject*) { ++Count; }
};

// The button has no owner and belongs to its parent. Counter may be left out, and OnClick then
// stays unbound. The image test grabs the form at the position and size set here.
TMyButton* NewButton(TWinControl* Parent, const QString& Name, int Left, Clicks* Counter = nullptr)
{
    auto* button = new TMyButton(nullptr);
    button->SetName(Name);
    button->SetCaption(Name);
    button->SetParent(Parent);
    button->SetBounds(Left, 10, 75, 25);
    if (Counter)
        button->OnClick = TNotifyEvent(Counter, &Clicks::Click);
    return button;
}

// Qt gives a widget the focus only in the active window, so tests that use keys start here. EXPECT
// is used because a function that returns a value cannot contain ASSERT.
std::unique_ptr<TForm> ActiveForm()
{
    auto form = ShownForm(400, 120);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

void Focus(QWidget* Widget)
{
    Widget->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([Widget] { return Widget->hasFocus(); }));
}

// Sends half a key stroke, with a choice of auto-repeat, to imitate a key held down.
// QTest::keyClick always sends press and release together.
void SendKey(QWidget* Widget, QEvent::Type Type, Qt::Key Key, bool AutoRepeat)
{
    QKeyEvent event(Type, Key, Qt::NoModifier, QString(), AutoRepeat);
    QApplication::sendEvent(Widget, &event);
}

TEST(TMyButton, SpaceClicksOnceOnReleaseAndEscAbandonsThePress)
{
    auto form = ActiveForm();
    Clicks clicks;
    TMyButton* button = NewButton(form.get(), QStringLiteral("Space"), 10, &clicks);
    Focus(button);
    SendKey(button, QEvent::KeyPress, Qt::Key_Space, false);
    // A held key repeats its press. The repeats must neither click nor end the press, so the count
    // is still 0 until the release.
    for (int i = 0; i < 3; ++i)
        SendKey(button, QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(button->State(), bsiDown);
    EXPECT_EQ(clicks.Count, 0);
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space, false);
    EXPECT_EQ(clicks.Count, 1);
    EXPECT_EQ(button->State(), bsiSelected);

    SendKey(button, QEvent::KeyPress, Qt::Key_Space, false);
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_NE(button->State(), bsiDown);
    // Esc has already ended the press, so this release finds nothing to complete and the count
    // stays at 1.
    SendKey(button, QEvent::KeyRelease, Qt::Key_Space, false);
    EXPECT_EQ(clicks.Count, 1);
}

TEST(TMyButton, MouseClickTakesTheFocusAndClicks)
{
    auto form = ActiveForm();
    Clicks clicks;
    TMyButton* button = NewButton(form.get(), QStringLiteral("Mouse"), 10, &clicks);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(clicks.Count, 1);
    // Focus() is not called beforehand, so the focus can only have come from the click.
    EXPECT_TRUE(button->hasFocus());
}

// A greyed button is deaf to the mouse, and clicks again once enabled.
TEST(TMyButton, ADisabledButtonTakesNoMouseClick)
{
    auto form = ActiveForm();
    Clicks clicks;
    TMyButton* button = NewButton(form.get(), QStringLiteral("Greyed"), 10, &clicks);
    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // Qt delivers a double click as an event of its own, so it is tried separately from the single
    // one.
    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(clicks.Count, 0);
    EXPECT_FALSE(button->hasFocus());
    button->SetEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(clicks.Count, 1);
}

TEST(TMyButton, DefaultAndCancelButtonsAnswerEnterAndEsc)
{
    auto form = ActiveForm();
    Clicks ok;
    Clicks cancel;
    Clicks other;
    TMyButton* okButton = NewButton(form.get(), QStringLiteral("OK"), 10, &ok);
    okButton->SetDefault(true);
    okButton->SetModalResult(1);
    TMyButton* cancelButton = NewButton(form.get(), QStringLiteral("Cancel"), 90, &cancel);
    cancelButton->SetCancel(true);
    cancelButton->SetModalResult(2);
    TMyButton* otherButton = NewButton(form.get(), QStringLiteral("Other"), 170, &other);
    // A plain line edit passes Enter on to the form, which lets the default button answer while
    // the focus is elsewhere.
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(10, 60, 100, 24);
    edit->show();

    // An edit has the focus: the default button is the active one.
    Focus(edit);
    EXPECT_TRUE(okButton->Active());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ok.Count, 1);
    EXPECT_EQ(form->ModalResult(), 1);

    // Another button has the focus: it, not the default one, takes Enter.
    Focus(otherButton);
    EXPECT_FALSE(okButton->Active());
    QTest::keyClick(otherButton, Qt::Key_Return);
    EXPECT_EQ(other.Count, 1);
    EXPECT_EQ(ok.Count, 1);
    // This button has no modal result, so its click puts the form's back from 1 to 0.
    EXPECT_EQ(form->ModalResult(), 0);

    // Esc clicks the cancel button wherever the focus is; not with Shift.
    QTest::keyClick(otherButton, Qt::Key_Escape, Qt::ShiftModifier);
    // Enter with Ctrl is refused even by the button that has the focus, so its count stays at 1.
    QTest::keyClick(otherButton, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(cancel.Count, 0);
    EXPECT_EQ(other.Count, 1);
    QTest::keyClick(otherButton, Qt::Key_Escape);
    EXPECT_EQ(cancel.Count, 1);
    EXPECT_EQ(form->ModalResult(), 2);

    Focus(edit);
    // The default role comes back as soon as the focus leaves the other buttons for an edit.
    EXPECT_TRUE(okButton->Active());

    // A platform push button has the focus: Enter is not the default one's.
    auto* platformButton = new TButton(form.get());
    platformButton->SetParent(form.get());
    platformButton->SetBounds(250, 10, 75, 25);
    // The focus goes to the Qt button inside the TButton, not to the wrapper. The default button
    // has to stand down for a button that is no TMyButton too.
    Focus(platformButton->Button());
    EXPECT_FALSE(okButton->Active());
    QTest::keyClick(platformButton->Button(), Qt::Key_Return);
    EXPECT_EQ(ok.Count, 1);
}

TEST(FocusCues, AButtonClickedWithTheMouseShowsItsFocusOnceTheKeyboardIsUsed)
{
    // Both button classes go through the same steps. Each entry creates its button on demand, so
    // every pass has a fresh one.
    const struct {
        const char* Name;
        std::function<TMyCustomControl*()> Create;
    } buttons[] = {
        { "button", [] { return new TMyButton(nullptr); } },
        { "pill", [] { return new TDulmarButtonControl1(nullptr); } },
    };
    for (const auto& b : buttons) {
        // A new form for each pass keeps the keyboard use of one from affecting the next.
        auto form = ActiveForm();
        TMyCustomControl* button = b.Create();
        button->SetParent(form.get());
        button->SetCaption(QStringLiteral("Cue"));
        button->SetBounds(10, 10, 120, 30);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
        ASSERT_TRUE(button->hasFocus()) << b.Name;
        const QImage clicked = button->grab().toImage();
        // Shift clicks nothing, so a difference between the two pictures comes from the keyboard
        // having been used and not from a change of state.
        QTest::keyClick(button, Qt::Key_Shift);
        const QImage keyed = button->grab().toImage();
        // What the key added is the focus rectangle, inside the edges.
        int changed = 0;
        // A default QRect is empty, and uniting it with the first changed pixel gives just that
        // pixel. In the end it bounds all the changes.
        QRect where;
        for (int x = 0; x < keyed.width(); ++x)
            for (int y = 0; y < keyed.height(); ++y)
                if (keyed.pixel(x, y) != clicked.pixel(x, y)) {
                    ++changed;
                    where |= QRect(x, y, 1, 1);
                }
        EXPECT_GT(changed, 20) << b.Name;
        // The button is 120 by 30, so this is its area without the outermost pixel on each side.
        EXPECT_TRUE(QRect(1, 1, 118, 28).contains(where)) << b.Name;
    }
}

TEST(TMyButton, CheckingOneMemberOfAGroupUnchecksTheOthers)
{
    auto form = ShownForm(400, 120);
    TMyButton* first = NewButton(form.get(), QStringLiteral("First"), 10);
    TMyButton* second = NewButton(form.get(), QStringLiteral("Second"), 90);
    TMyButton* loose = NewButton(form.get(), QStringLiteral("Loose"), 170);
    TMyButton* looseToo = NewButton(form.get(), QStringLiteral("LooseToo"), 250);
    first->SetGroupID(1);
    second->SetGroupID(1);
    // These two are given no group, so checking the second must leave the first checked. Group 1
    // keeps just the member checked last.
    loose->SetChecked(true);
    looseToo->SetChecked(true);
    first->SetChecked(true);
    second->SetChecked(true);
    EXPECT_FALSE(first->GetChecked());
    EXPECT_TRUE(second->GetChecked());
    EXPECT_TRUE(loose->GetChecked());
    EXPECT_TRUE(looseToo->GetChecked());

    Clicks changes;
    second->OnChange = TNotifyEvent(&changes, &Clicks::Click);
    // The button is already checked, so setting the same state reports nothing. The change to grey
    // below is the first one counted.
    second->SetCheckState(cbChecked);
    EXPECT_EQ(changes.Count, 0);
    second->SetCheckState(cbGrayed);
    EXPECT_EQ(changes.Count, 1);
}

TEST(TMyButton, StatesAndScaling)
{
    auto form = ShownForm(400, 120);
    TMyButton* button = NewButton(form.get(), QStringLiteral("State"), 10);
    button->SetDown(true);
    EXPECT_EQ(button->State(), bsiDown);
    // The button is still held down here, so this shows that disabled takes precedence over down.
    button->SetEnabled(false);
    EXPECT_EQ(button->State(), bsiDisabled);

    button->ImageMargins()->SetMargins(3, 3, 3, 3);
    button->ChangeScale(120, 96);
    const TImageMargins* m = button->ImageMargins();
    // 3 * 120 / 96 is 3.75, which is rounded to 4; cutting off the fraction would leave 3.
    EXPECT_EQ((std::array{ m->Left(), m->Top(), m->Right(), m->Bottom() }), (std::array{ 4, 4, 4, 4 }));
}

TEST(TMyButton, DrawsTheStatesImageAndNoneForAnIndexBeyondTheList)
{
    auto form = ShownForm(400, 120);
    TCustomImageList images(nullptr);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);
    TMyButton* button = NewButton(form.get(), QString(), 10);
    button->SetImages(&images);
    // Grabs the form at the button's own bounds and counts pure red, which the picture alone is
    // meant to supply.
    auto redPixels = [&form] { return PixelsIn(form->grab(QRect(10, 10, 75, 25)).toImage(), qRgb(255, 0, 0)); };
    button->ImageIDs()->SetIndex(bsiUp, 0);
    // All 256 pixels have to be there, so the picture is drawn neither scaled nor cut.
    EXPECT_EQ(redPixels(), 16 * 16);
    // The list holds one picture, at index 0, so 1 is the first index beyond it.
    button->ImageIDs()->SetIndex(bsiUp, 1);
    EXPECT_EQ(redPixels(), 0);
    // The list is destroyed before the form and its button, because it was declared later. Taking
    // it off here keeps the button from pointing to a list that is gone.
    button->SetImages(nullptr);
}

} // namespace
