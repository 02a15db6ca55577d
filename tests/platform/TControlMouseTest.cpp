// The platform's own painted controls (panel, label, image, paint box) take
// the mouse as every control does: presses, releases, moves and clicks reach
// their events with the keys held, Alt among them, and a double click is one
// click and one double click.
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPaintBox.h"
#include "tests/support/WindowMouse.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Event handlers that write down what they receive, in the order of arrival, so one comparison of
// the list checks both which events came and their sequence. The handlers are bound to this
// object's address, so it has to stay in place while an attached control can still fire.
struct TMouseLog {
    std::vector<std::string> Events;
    // Overwritten by each press: after a double click it holds the keys of the second press, which
    // is where ssDouble is looked for.
    TShiftState DownShift;
    void Down(TObject*, TMouseButton, TShiftState Shift, int, int)
    {
        DownShift = Shift;
        Events.push_back("down");
    }
    void Up(TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("up"); }
    void Move(TObject*, TShiftState, int X, int Y)
    {
        Events.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    }
    void Click(TObject*) { Events.push_back("click"); }
    void DblClick(TObject*) { Events.push_back("double click"); }
    void Attach(TControl* Control)
    {
        Control->OnMouseDown = TMouseEvent(this, &TMouseLog::Down);
        Control->OnMouseUp = TMouseEvent(this, &TMouseLog::Up);
        Control->OnMouseMove = TMouseMoveEvent(this, &TMouseLog::Move);
        Control->OnClick = TNotifyEvent(this, &TMouseLog::Click);
        Control->OnDblClick = TNotifyEvent(this, &TMouseLog::DblClick);
    }
};

struct TControlCase {
    const char* Name;
    std::function<TControl*(TComponent*)> Create;
};

const TControlCase Controls[] = {
    { "panel", [](TComponent* Owner) { return new TPanel(Owner); } },
    { "label", [](TComponent* Owner) { return new TLabel(Owner); } },
    { "image", [](TComponent* Owner) { return new TImage(Owner); } },
    { "paint box", [](TComponent* Owner) { return new TPaintBox(Owner); } },
};

class PlatformControlMouse : public ::testing::Test {
protected:
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TMouseLog Log;

    // The log is emptied before it is attached, so nothing from the previous control counts
    // against this one. Assigning to the member keeps its address, which the handlers point to.
    TControl* Place(const TControlCase& Case)
    {
        TControl* control = Case.Create(Form.get());
        control->SetParent(Form.get());
        control->SetBounds(10, 10, 80, 40);
        Log = {};
        Log.Attach(control);
        return control;
    }
    void SetUp() override
    {
        Form->resize(200, 100);
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
};

TEST_F(PlatformControlMouse, EveryControlTakesClicksAndMovesWithTheirKeys)
{
    for (const TControlCase& c : Controls) {
        TControl* control = Place(c);
        EXPECT_TRUE(control->ControlStyle().Contains(csClickEvents)) << c.Name;
        // Positions are the control's own, not the form's: the move to 25,22 is logged as those
        // numbers although the control sits at 10,10.
        QTest::mousePress(control, Qt::LeftButton, Qt::AltModifier, QPoint(20, 20));
        QTest::mouseMove(control, QPoint(25, 22));
        QTest::mouseRelease(control, Qt::LeftButton, Qt::AltModifier, QPoint(25, 22));
        EXPECT_EQ(Log.Events, (std::vector<std::string>{ "down", "move 25,22", "up", "click" })) << c.Name;
        EXPECT_TRUE(Log.DownShift.Contains(ssAlt)) << c.Name;
        EXPECT_TRUE(Log.DownShift.Contains(ssLeft)) << c.Name;

        // DownShift still holds Alt from the press above, so the check below passes only if the
        // next press records its keys anew.
        Log.Events.clear();
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_FALSE(Log.DownShift.Contains(ssAlt)) << c.Name;
        // The next control is placed at the same bounds, so this one must be gone from the form
        // first.
        delete control;
    }
}

TEST_F(PlatformControlMouse, ADoubleClickIsOneClickAndOneDoubleClick)
{
    for (const TControlCase& c : Controls) {
        TControl* control = Place(c);
        const QPoint at(20, 20);
        WindowMouse::DoubleClick(control, at);
        // The second press brings the double click ahead of its own down, and its release brings
        // no second click.
        EXPECT_EQ(Log.Events, (std::vector<std::string>{ "down", "up", "click", "double click", "down", "up" }))
            << c.Name;
        EXPECT_TRUE(Log.DownShift.Contains(ssDouble)) << c.Name;

        // Two clicks apart in time are two clicks.
        Log.Events.clear();
        WindowMouse::Click(control, at);
        WindowMouse::Click(control, at);
        EXPECT_EQ(Log.Events, (std::vector<std::string>{ "down", "up", "click", "down", "up", "click" })) << c.Name;
        // The double click left ssDouble in the log, so the later presses must have replaced it.
        EXPECT_FALSE(Log.DownShift.Contains(ssDouble)) << c.Name;
        delete control;
    }
}

} // namespace
