#pragma once
// A spinner on a shown form, a recorder of its scroll steps and changes,
// and the mouse, key and wheel input the tests drive it with.
#include "ControlFixture.h"
#include "controls/TSpinner.h"
#include "platform/vcl/MessageBeep.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TUpDown.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>
#include <vector>

struct TScrollRecorder {
    std::vector<std::pair<TScrollCode, int>> Steps;
    std::vector<bool> CancelledAtEnd;
    int Changes = 0;
    void Scroll(TObject* Sender, TScrollCode Code, int& Pos)
    {
        Steps.emplace_back(Code, Pos);
        if (Code == scEndScroll)
            CancelledAtEnd.push_back(static_cast<Vcl::Morvctrls::TSpinner*>(Sender)->ScrollCancelled());
    }
    void Change(TObject*) { ++Changes; }
    std::vector<TScrollCode> Codes() const
    {
        std::vector<TScrollCode> codes;
        for (const auto& step : Steps)
            codes.push_back(step.first);
        return codes;
    }
    int EndScrolls() const
    {
        int count = 0;
        for (const auto& step : Steps)
            count += step.first == scEndScroll;
        return count;
    }
};

class SpinnerTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form;
    Vcl::Morvctrls::TSpinner* spinner = nullptr;
    TScrollRecorder recorder;
    int beeps = 0;

    void SetUp() override
    {
        form = ShownForm(300, 200);
        spinner = new Vcl::Morvctrls::TSpinner(nullptr);
        spinner->SetParent(form.get());
        spinner->SetBounds(20, 20, 120, spinner->Height());
        spinner->show();
        spinner->OnScroll = TScrollEvent(&recorder, &TScrollRecorder::Scroll);
        spinner->OnChange = TNotifyEvent(&recorder, &TScrollRecorder::Change);
        SetMessageBeepHook([this](unsigned) { ++beeps; });
    }
    void TearDown() override { SetMessageBeepHook(nullptr); }

    QLineEdit* Line() const { return spinner->Edit()->LineEdit(); }
    TUpDown* Buttons() const { return spinner->Buttons(); }

    void Key(QEvent::Type Type, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, bool AutoRepeat = false)
    {
        QKeyEvent event(Type, Key, Modifiers, QString(), AutoRepeat);
        QApplication::sendEvent(Line(), &event);
    }
    // Leaves the text in the edit as a user's edit (a paste passes the key
    // filter), then confirms it with Enter.
    void TypeAndEnter(const QString& Text)
    {
        Line()->setText(Text);
        Line()->setModified(true);
        QTest::keyClick(Line(), Qt::Key_Return);
    }
    void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint At,
        Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QMouseEvent event(Type, At, Buttons()->mapToGlobal(At), Button, Held, Modifiers);
        QApplication::sendEvent(Buttons(), &event);
    }
    // The user works in the spinner's edit, as the wheel needs.
    void FocusEdit()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Line()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Line()->hasFocus(); }));
    }
    // A notch over the spinner's edit.
    void Wheel(int Delta, quint64 Time, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        WheelOn(form.get(), spinner->mapTo(form.get(), QPoint(10, spinner->Height() / 2)), Delta, Time, Modifiers);
    }
};
