// The nozzle calculator's result for an engine, where it lies in the
// injector's range or which marked nozzle it is, and the inputs under the
// user's keys.
#include "controller/InjectorCatalogue.h"
#include "controls/TSpinner.h"
#include "pages/TWndNozzleCalc.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using InjectorCatalogue::TInjectorData;
using InjectorCatalogue::TNozzle;

// Drives a real calculator window through its spinners, combo boxes and keyboard, then reads back
// the computed bore and the controls that present it. Two injector records cover both kinds of
// output: one with a table of marked nozzles, whose result is a letter, and one without, whose
// result is a number placed on a scale. The fixture shows a fresh window for each test, and Engine
// feeds it a complete set of inputs. Tests choose the injector first where the shown result
// depends on it.
constexpr TNozzle Hana[]
    = { { "C", 15, 0x000000 }, { "B", 27, 0x0000FF }, { "A", 29, 0x00AA00 }, { "A", 32, 0xFF5555 } };
// The trailing 4 is the length of Hana and has to change with it. Valtek3 names no table, which is
// why its results appear as millimetres.
constexpr TInjectorData HanaH2000{ 1.0, 1.05, 0, Hana, 4 };
constexpr TInjectorData Valtek3{ 1.8, 0.21, 40 };

class NozzleCalcWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // Power goes through SetHorsePower instead of Spinner2, whose text may be in kW, so the
    // argument is Hp whichever unit is chosen.
    void Engine(int Cylinders, double Hp, int Time, int Pressure)
    {
        Window.Spinner1->SetPosition(Cylinders);
        Window.Spinner3->SetPosition(Time);
        Window.Spinner4->SetPosition(Pressure);
        Window.SetHorsePower(Hp);
    }

    TWndNozzleCalc Window{ nullptr };
};

TEST_F(NozzleCalcWindow, TheResultLiesInTheRangeOrIsAMarkedNozzle)
{
    struct Case {
        const char* what;
        const TInjectorData* injector;
        double hp;
        int pressure;
        double diameter;
        const char* text;
        bool scale, tooSmall, tooBig;
        TColor bar;
    };
    // The nozzle sizes are tenths of a millimetre in ascending order. A bore of 2.7 reaches B at
    // 27 but not the next entry at 29, so B is shown; 1.4 lies under the first entry, 15, so no
    // letter is shown and the too-small label appears.
    const Case cases[] = {
        { "no injector: no range", nullptr, 100, 100, 2.4, "", false, false, false, clBtnFace },
        { "Valtek 3 ohm inside its range", &Valtek3, 100, 100, 1.9, "1.9", true, false, false, 0x00AA00 },
        { "below 0.1 mm raised and flagged", &Valtek3, 100, 400, 0.1, "0.1", true, true, false, 0x0000FF },
        { "Hana: the marked nozzle below", &HanaH2000, 131, 100, 2.7, "B", false, false, false, 0x0000FF },
        { "Hana: below its smallest nozzle", &HanaH2000, 25, 205, 1.4, "", false, true, false, clBtnFace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window.SetInjector(c.injector);
        Engine(4, c.hp, 20, c.pressure);
        EXPECT_NEAR(Window.NozzleDiameter(), c.diameter, 1e-9);
        EXPECT_EQ(Window.Edit1->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Window.GridPanel3->Visible(), c.scale);
        EXPECT_EQ(Window.Label12->Visible(), c.tooSmall);
        EXPECT_EQ(Window.Label13->Visible(), c.tooBig);
        // Rows with an empty text skip the colour check, so their clBtnFace is only a filler.
        if (!Window.Edit1->Text().isEmpty()) {
            EXPECT_EQ(Window.Panel1->Color(), c.bar);
        }
        EXPECT_EQ(Window.GridPanel2->Visible(), !Window.Edit1->Text().isEmpty());
    }
}

TEST_F(NozzleCalcWindow, TheBarStandsAtItsShareOfTheScale)
{
    Window.SetInjector(&Valtek3);
    Engine(4, 100, 20, 100);
    // Lets pending layout work finish, because the expected width is computed from Panel4's actual
    // geometry.
    QCoreApplication::processEvents();
    // 1.9 in 1.5..4.0: a quarter of the scale plus 0.4 / 2.5 of its half.
    const int scale = Window.Panel4->Left() + Window.Panel4->Width();
    // The share is 0.4 * 0.5 / 2.5 = 0.08 plus 0.25, thus 0.33: a scale of 300 pixels would give a
    // bar of 99. The tolerance of one pixel absorbs rounding.
    EXPECT_NEAR(Window.Panel1->Width(), (0.4 * 0.5 / 2.5 + 0.25) * scale, 1.0);
    EXPECT_EQ(Window.Panel2->Caption(), QStringLiteral("1.5"));
    EXPECT_EQ(Window.Panel4->Caption(), QStringLiteral("4.0"));
    // A bigger engine pushes it further right.
    const int before = Window.Panel1->Width();
    Engine(4, 300, 20, 100);
    EXPECT_GT(Window.Panel1->Width(), before);
}

TEST_F(NozzleCalcWindow, PowerKeepsItsRangeAndShowsInEitherUnit)
{
    struct Case {
        double hp;
        int position;
    };
    // 500 is cut to 400 and 10 raised to 25. The 100 comes last because the kW check below starts
    // from that power.
    for (const Case& c : { Case{ 500, 400 }, Case{ 10, 25 }, Case{ 100, 100 } }) {
        Window.SetHorsePower(c.hp);
        EXPECT_EQ(Window.Spinner2->Position(), c.position) << c.hp;
    }
    const double result = Window.NozzleDiameter();
    // The user picks kW: 100 Hp read as 73.5 kW, the result unchanged.
    QTest::keyClick(Window.ComboBox4->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(Window.PowerUnit(), TWndNozzleCalc::pu_kW);
    EXPECT_EQ(Window.Spinner2->Text(), QStringLiteral("73.5"));
    EXPECT_DOUBLE_EQ(Window.NozzleDiameter(), result);

    // Typing a power recalculates at the end of the edit.
    QLineEdit* power = Window.Spinner2->Edit()->LineEdit();
    power->selectAll();
    QTest::keyClicks(power, QStringLiteral("147.1"));
    QTest::keyClick(power, Qt::Key_Return);
    // The position keeps counting Hp while the text is in kW: 147.1 / 0.7355 gives 200.
    EXPECT_EQ(Window.Spinner2->Position(), 200);
    EXPECT_GT(Window.NozzleDiameter(), result);
}

TEST_F(NozzleCalcWindow, AModeOrFuelWithoutChoiceLeavesNoResult)
{
    Window.SetInjector(&Valtek3);
    // Engine is not called here, so the window's starting inputs must already give a result; the
    // 2.2 at the end rests on them too.
    ASSERT_TRUE(Window.HasResult());
    const double last = Window.NozzleDiameter();
    Window.ComboBox3->SetItemIndex(-1);
    Window.Recalculate();
    EXPECT_TRUE(Window.Edit1->Text().isEmpty());
    EXPECT_FALSE(Window.GridPanel2->Visible());
    EXPECT_FALSE(Window.HasResult());
    // The last result stays: no bore of 0 mm, flagged too small.
    EXPECT_DOUBLE_EQ(Window.NozzleDiameter(), last);
    EXPECT_FALSE(Window.Label12->Visible());
    // CNG adds 0.2 mm before the factor.
    QTest::keyClick(Window.ComboBox3->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(Window.ComboBox3->ItemIndex(), 0);
    // The first Down went from no choice to item 0, this one goes to item 1. No Recalculate
    // follows, so a choice made by key must recalculate by itself.
    QTest::keyClick(Window.ComboBox3->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(Window.Edit1->Text(), QStringLiteral("2.2"));
}

} // namespace
