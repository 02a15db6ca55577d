/*
 * Exercises the push, bitmap and speed buttons on live forms with simulated clicks and keys.
 * Handlers note the names of clicked buttons in order, which lets a test check both who was
 * clicked and how often. Modal runs block, so their actions are queued on a timer beforehand and
 * run inside the modal loop. Further tests cover a refused close, scripted answers in place of a
 * real modal run, and how grouped buttons hold each other up or down.
 */
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TQtDialogs.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/VirtualKeys.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Names the buttons clicked, in order.
struct Clicks {
    std::vector<QString> names;
    // The cast is unchecked, so Clicked may be attached only to events whose sender is a
    // TComponent.
    void Clicked(TObject* Sender) { names.push_back(static_cast<TComponent*>(Sender)->Name()); }
};

// Lets a form close only once allowed.
struct CloseGate {
    bool allow = false;
    void Query(TObject*, bool& CanClose) { CanClose = allow; }
};

// Members are built in the order they are declared: form has to stay first because both buttons
// take its address.
struct Dialog {
    TForm form{ nullptr };
    TButton* ok = new TButton(&form);
    TButton* cancel = new TButton(&form);
    Clicks clicks;

    Dialog()
    {
        form.SetName("dialog");
        ok->SetName("ok");
        cancel->SetName("cancel");
        ok->SetParent(&form);
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetParent(&form);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
        cancel->SetBounds(80, 0, 75, 25);
        ok->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
        cancel->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
    }
};

} // namespace

TEST(TButton, ModalRunEndsWithTheClickedButtonsResultAfterItsHandler)
{
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        int result;
        std::vector<QString> clicks;
    };
    const std::vector<Case> cases{
        { "click ok", [](Dialog& d) { QTest::mouseClick(d.ok->Button(), Qt::LeftButton); }, mrOk, { "ok" } },
        { "Enter takes the default button", [](Dialog& d) { QTest::keyClick(d.cancel->Button(), Qt::Key_Return); },
            mrOk, { "ok" } },
        { "Escape takes the cancel button", [](Dialog& d) { QTest::keyClick(d.ok->Button(), Qt::Key_Escape); },
            mrCancel, { "cancel" } },
        { "closed by the window", [](Dialog& d) { d.form.Close(); }, mrCancel, {} },
    };
    for (const Case& c : cases) {
        Dialog d;
        // Queued before ShowModal, which returns only once the form has closed; called directly,
        // the action would run before the modal run began.
        QTimer::singleShot(0, &d.form, [&] {
            // Gives each case the same starting focus, whichever widget its key is then sent to.
            d.ok->SetFocus();
            c.act(d);
        });
        EXPECT_EQ(TQtDialogs().ShowModal(&d.form), c.result) << c.name;
        // Closing by the window gives the same mrCancel as the cancel button, so the empty click
        // list is what tells the two apart.
        EXPECT_EQ(d.clicks.names, c.clicks) << c.name;
        EXPECT_FALSE(d.form.isVisible()) << c.name;
    }
}

// Enter goes to the focused button first, else to the default one; only then
// to a form that previews its keys and takes Enter as its own; a memo keeps
// it, even a read-only one.
TEST(TButton, EnterClicksTheFocusedButtonElseTheDefaultOneAndStaysInAMemo)
{
    enum TStart { InEdit, InMemo, InReadOnlyMemo };
    struct Case {
        const char* name;
        TStart start;
        // Tab presses made after the click into the starting field: from the edit, one reaches ok
        // and two reach apply.
        int tabs;
        bool preview;
        std::vector<QString> clicks;
        QString memo;
    };
    // The focus goes from the edit to ok, to apply.
    const Case cases[] = {
        { "in the edit: the default button", InEdit, 0, false, { "ok" }, {} },
        { "on the default button", InEdit, 1, false, { "ok" }, {} },
        { "on another button: that one", InEdit, 2, false, { "apply" }, {} },
        { "previewed, on another button: that one", InEdit, 2, true, { "apply" }, {} },
        { "previewed, on the default button", InEdit, 1, true, { "ok" }, {} },
        { "in a memo: a new line", InMemo, 0, false, {}, QStringLiteral("\n") },
        { "in a read-only memo: nothing", InReadOnlyMemo, 0, false, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        Clicks clicks;
        const auto button = [&](const char* Name, int Left) {
            auto* made = new TButton(&form);
            made->SetName(Name);
            made->SetParent(&form);
            made->SetBounds(Left, 40, 75, 25);
            made->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
            return made;
        };
        // Creation order sets the tab order the cases count on, so ok has to come before apply.
        button("ok", 0)->SetDefault(true);
        button("apply", 80);
        // Last in the tab order: Tab goes from the edit to the buttons.
        auto* memo = new TMemo(&form);
        memo->SetParent(&form);
        memo->SetBounds(100, 0, 90, 36);
        memo->SetReadOnly(c.start == InReadOnlyMemo);
        // A form that takes Enter for itself wherever no button does.
        struct Preview {
            Clicks* Taken;
            void KeyDown(TObject*, std::uint16_t& Key, TShiftState)
            {
                // Other keys, such as the Tab presses, pass through untouched.
                if (Key != VK_RETURN)
                    return;
                // No case expects "form", so a form that took Enter ahead of a button or the memo
                // would show up in the click list.
                Taken->names.push_back(QStringLiteral("form"));
                // A key set to zero counts as handled and goes no further.
                Key = 0;
            }
        } preview{ &clicks };
        form.SetKeyPreview(c.preview);
        form.OnKeyDown = TKeyEvent(&preview, &Preview::KeyDown);
        form.resize(200, 80);
        form.Show();
        // Key presses go to the application's focus widget, which exists only while the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // A plain text edit takes mouse input on its viewport, so the click that gives the memo
        // its focus must go there.
        QWidget* start = c.start == InEdit ? edit->LineEdit() : static_cast<QPlainTextEdit*>(memo->Inner())->viewport();
        QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(4, 4));
        for (int tab = 0; tab < c.tabs; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focus widget is asked for again since each Tab has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(clicks.names, c.clicks);
        EXPECT_EQ(memo->Text(), c.memo);
    }
}

TEST(TButton, ModelessFormKeepsShowingAndRefusedCloseKeepsTheModalRun)
{
    Dialog d;
    d.form.Show();
    // The click still sets off the handler and the button's modal result, but there is no modal
    // run to end.
    QTest::mouseClick(d.ok->Button(), Qt::LeftButton);
    EXPECT_TRUE(d.form.isVisible()) << "a result closes only a modal form";

    CloseGate gate;
    d.form.OnCloseQuery = TCloseQueryEvent(&gate, &CloseGate::Query);
    QTimer::singleShot(0, &d.form, [&] {
        QTest::mouseClick(d.cancel->Button(), Qt::LeftButton);
        // The refused close must put the result back to mrNone, or the run would end with the
        // cancel answer. The later click on ok, now allowed, ends it with mrOk.
        EXPECT_EQ(d.form.ModalResult(), mrNone);
        EXPECT_TRUE(d.form.isVisible());
        gate.allow = true;
        QTest::mouseClick(d.ok->Button(), Qt::LeftButton);
    });
    EXPECT_EQ(TQtDialogs().ShowModal(&d.form), mrOk);
}

TEST(TButton, ScriptedDialogsAnswerTheModalRunAndRecordTheForm)
{
    ScriptedDialogs dialogs;
    Dialog d;
    // One answer is queued for two runs; the second finds none left and gets mrCancel, yet both
    // runs are recorded.
    dialogs.AnswerForm([](TForm& form) {
        EXPECT_EQ(form.ModalResult(), mrNone);
        return mrYes;
    });
    EXPECT_EQ(Dialogs().ShowModal(&d.form), mrYes);
    EXPECT_EQ(Dialogs().ShowModal(&d.form), mrCancel) << "a spent script closes the form";
    EXPECT_EQ(dialogs.Forms(), (std::vector<QString>{ "dialog", "dialog" }));
}

TEST(TBitBtn, GlyphShowsAsTheButtonsIcon)
{
    TForm form(nullptr);
    TBitBtn button(&form);
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    button.SetGlyph(glyph);
    EXPECT_FALSE(button.Button()->icon().isNull());
    EXPECT_EQ(button.Button()->iconSize(), QSize(16, 16));
    // A null image takes the icon away again instead of leaving the old one.
    button.SetGlyph(QImage());
    EXPECT_TRUE(button.Button()->icon().isNull());
}

TEST(TSpeedButton, GroupHoldsOneButtonDownAndAllowAllUpRaisesIt)
{
    struct Case {
        const char* name;
        int group;
        bool allowAllUp;
        // Indexes of the buttons clicked, in order. With { 2, 2 } the second click meets a button
        // already down: it stays down, unless all may be up, when it rises.
        std::vector<int> clicks;
        std::vector<bool> down;
    };
    const std::vector<Case> cases{
        { "no group never stays down", 0, false, { 0, 0 }, { false, false, false } },
        { "a click holds down and raises the other", 1, false, { 0, 1 }, { false, true, false } },
        { "held button stays down", 1, false, { 2, 2 }, { false, false, true } },
        { "allow all up raises the held button", 1, true, { 2, 2 }, { false, false, false } },
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        std::vector<TSpeedButton*> buttons;
        Clicks clicked;
        for (int i = 0; i < 3; ++i) {
            auto* b = new TSpeedButton(&form);
            b->SetParent(&form);
            b->SetGroupIndex(c.group);
            b->SetAllowAllUp(c.allowAllUp);
            b->OnClick = TNotifyEvent(&clicked, &Clicks::Clicked);
            buttons.push_back(b);
        }
        form.Show();
        for (int index : c.clicks)
            QTest::mouseClick(buttons[index]->Button(), Qt::LeftButton);
        // A click is reported even when it changes nothing, as with the second click on a held
        // button.
        EXPECT_EQ(clicked.names.size(), c.clicks.size()) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->Down(), c.down[i]) << c.name << " button " << i;
            // The Qt button's checked state must agree with Down, since it is a second copy of the
            // same fact.
            EXPECT_EQ(buttons[i]->Button()->isChecked(), c.down[i]) << c.name << " button " << i;
        }
        // Clicking a speed button must not take the keyboard focus from the control that has it.
        EXPECT_EQ(buttons[0]->Button()->focusPolicy(), Qt::NoFocus);
    }
}
