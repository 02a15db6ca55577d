// A lambda input read as an air-fuel ratio: the stored choice and points,
// the line they give the live-value descriptors, the settings window under
// the user's clicks, and the unit system.
#include "controller/TSterownik.h"
#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "mainwindow/TAfrDisplay.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

class AfrDisplay : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        FrmUstawieniaAFR = new TFrmUstawieniaAFR(nullptr);
        Gui->BindSideWindows();
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        delete FrmUstawieniaAFR;
        FrmUstawieniaAFR = nullptr;
    }
    static constexpr int VoltUnit = 5;
    const TParametrBiezacy& Lambda(int Input) { return Model().LiveValues[6 + Input]; }
    bool ShowsVolts(int Input)
    {
        return Lambda(Input).Scale == 0.005 && Lambda(Input).Offset == 0 && Lambda(Input).UnitIndex == VoltUnit;
    }
    void Load(const std::function<void(TOpcjeProgramuRejestr&)>& Store)
    {
        OpenKey()->DeleteKey(QStringLiteral("\\") + TFrmGui::OptionsKey);
        Store(*OpenKey());
        Gui->LoadWindowState();
    }
    static void Click(TButton* Button)
    {
        QTest::mouseClick(Button->Button(), Qt::LeftButton, {}, Button->Button()->rect().center());
    }
};

TEST_F(AfrDisplay, TheStoredChoiceAndPointsGiveTheLambdaInputsTheirLine)
{
    const double defaultScale = 3.008 * 0.005;
    const int defaultOffset = static_cast<int>(std::trunc(7.35 / defaultScale + 0.5));
    struct Case {
        const char* what;
        std::function<void(TOpcjeProgramuRejestr&)> store;
        int selected; // the input chosen
        int input;    // the input that reads as AFR, 0 none
        bool line;    // with the default line's scale and offset
        const char* formula;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "nothing stored", [](TOpcjeProgramuRejestr&) {}, 0, 0, false, "AFR = U [V] * 3.01 +7.35" },
        { "lambda 1", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 1), R.WriteBool("29", true); }, 1, 1, true,
            "AFR = U [V] * 3.01 +7.35" },
        { "lambda 2", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 2), R.WriteBool("29", true); }, 2, 2, true,
            "AFR = U [V] * 3.01 +7.35" },
        { "\"29\" off", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 2), R.WriteBool("29", false); }, 0, 0,
            false, "AFR = U [V] * 3.01 +7.35" },
        { "input 5", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 5), R.WriteBool("29", true); }, 0, 0, false,
            "AFR = U [V] * 3.01 +7.35" },
        { "equal voltages keep volts",
            [](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("43", 2.5), R.WriteFloat("45", 2.5);
            },
            1, 0, false, "AFR = U [V] * 1.00 +0.00" },
        { "equal AFRs keep volts",
            [](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("44", 14.7), R.WriteFloat("46", 14.7);
            },
            1, 0, false, "AFR = U [V] * 1.00 +0.00" },
        { "damaged points take their defaults",
            [nan](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("43", nan), R.WriteFloat("45", 1e300),
                    R.WriteString("44", "x");
            },
            1, 1, false, "AFR = U [V] * 3.01 +7.35" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.store);
        for (int input : { 1, 2 }) {
            if (input != c.input) {
                EXPECT_TRUE(ShowsVolts(input)) << input;
                continue;
            }
            EXPECT_EQ(Lambda(input).UnitIndex, 0) << "no volt unit on an AFR";
            EXPECT_TRUE(Lambda(input).Unit.isEmpty());
            if (c.line) {
                EXPECT_NEAR(Lambda(input).Scale, defaultScale, 1e-12);
                EXPECT_EQ(Lambda(input).Offset, defaultOffset);
            }
        }
        EXPECT_EQ(FrmUstawieniaAFR->Label7->Caption(), QString::fromLatin1(c.formula));
        EXPECT_EQ(Gui->menuAFRL1->Checked(), c.selected == 1);
        EXPECT_EQ(Gui->menuAFRWylacz->Checked(), c.selected == 0);
    }
    // Points beyond the window's ranges come in within them.
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 5.0);
}

TEST_F(AfrDisplay, TheMenuSwitchesTheInputAndStoresIt)
{
    Gui->menuAFRL2->Action()->trigger();
    EXPECT_EQ(Gui->Afr().AfrInputMode(), 2);
    EXPECT_TRUE(ShowsVolts(1));
    EXPECT_EQ(Lambda(2).UnitIndex, 0);
    Gui->SaveWindowState();
    EXPECT_EQ(OpenKey()->ReadIntegerDef("28", 0), 2);
    EXPECT_TRUE(OpenKey()->ReadBoolDef("29", false));
    Gui->menuAFRWylacz->Action()->trigger();
    EXPECT_TRUE(ShowsVolts(2));
}

TEST_F(AfrDisplay, TheWindowAppliesAtOnceAndCancelTakesItBack)
{
    Gui->menuAFRL1->Action()->trigger();
    const double storedScale = Lambda(1).Scale;
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        // A step up on the first AFR shows at once.
        QTest::keyClick(FrmUstawieniaAFR->Spinner3->Edit()->LineEdit(), Qt::Key_Up);
        EXPECT_NE(Lambda(1).Scale, storedScale);
        // Defaults change only the spinners.
        Click(FrmUstawieniaAFR->btnDomyslne);
        EXPECT_DOUBLE_EQ(static_cast<double>(FrmUstawieniaAFR->Spinner3->Value()), 7.35);
        EXPECT_DOUBLE_EQ(Lambda(1).Scale, storedScale);
        QTest::keyClick(FrmUstawieniaAFR->Spinner2->Edit()->LineEdit(), Qt::Key_Down);
        // The calculator's AFR follows its voltage on the edited line.
        QTest::keyClick(FrmUstawieniaAFR->Spinner5->Edit()->LineEdit(), Qt::Key_Up);
        const double volts = static_cast<double>(FrmUstawieniaAFR->Spinner5->Value());
        const double slope = (22.39 - 7.35) / 4.99;
        EXPECT_NEAR(static_cast<double>(FrmUstawieniaAFR->Spinner6->Value()), volts * slope + 7.35, 1e-9);
        return mrCancel;
    });
    Gui->menuUstawieniaAVR->Action()->trigger();
    ASSERT_EQ(dialogs.Forms().size(), 1u);
    EXPECT_DOUBLE_EQ(Lambda(1).Scale, storedScale);
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 5.0);

    // OK stores the edit.
    dialogs.AnswerForm([&](TForm&) {
        QTest::keyClick(FrmUstawieniaAFR->Spinner2->Edit()->LineEdit(), Qt::Key_Down);
        Click(FrmUstawieniaAFR->btnZapisz);
        return FrmUstawieniaAFR->ModalResult();
    });
    Gui->menuUstawieniaAVR->Action()->trigger();
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 4.99);
    Gui->SaveWindowState();
    EXPECT_DOUBLE_EQ(OpenKey()->ReadFloatDef("45", 0), 4.99);
}

TEST_F(AfrDisplay, UsUnitsShowPsiAndFahrenheit)
{
    const auto unitOf = [&](int Value) { return Model().LiveValues[static_cast<std::size_t>(Value)].UnitIndex; };
    constexpr int Bar = 2, Psi = 27, Celsius = 4, Fahrenheit = 26;
    EXPECT_EQ(unitOf(4), Bar);
    Gui->menuJednostkiUSA->Action()->trigger();
    EXPECT_TRUE(Gui->menuJednostkiUSA->Checked());
    EXPECT_EQ(unitOf(4), Psi) << "gas pressure";
    EXPECT_EQ(unitOf(5), Fahrenheit) << "reducer temperature";
    Gui->SaveWindowState();
    EXPECT_EQ(OpenKey()->ReadIntegerDef("42", 0), 2);
    Gui->menuJednostkiSTD->Action()->trigger();
    EXPECT_EQ(unitOf(5), Celsius);
}

} // namespace
