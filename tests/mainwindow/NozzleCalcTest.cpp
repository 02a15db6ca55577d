// The nozzle calculator as the main window fills it: the injectors of the
// controller's catalogue, the inputs from the settings and the vehicle, the
// proposed injection time.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TSpinner.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TWndNozzleCalc.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/SimController.h"

#include <QPushButton>

namespace {

using Vcl::Morvctrls::TKontrolkaNastaw;

template <class Fixture>
class WithCalculator : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WndNozzleCalc = new TWndNozzleCalc(nullptr);
    }
    void TearDown() override
    {
        Fixture::TearDown();
        delete WndNozzleCalc;
        WndNozzleCalc = nullptr;
    }
    QStringList Offered() const
    {
        QStringList names;
        for (int i = 0; i < WndNozzleCalc->ComboBox1->ItemCount(); ++i)
            names << WndNozzleCalc->ComboBox1->ItemText(i);
        return names;
    }
};

class NozzleCalc : public WithCalculator<GuiFixture> {
protected:
    void SetUp() override
    {
        WithCalculator::SetUp();
        Gui->BindSideWindows();
        ASSERT_NE(Gui->NozzleCalc(), nullptr);
    }
};

TEST_F(NozzleCalc, TheCatalogueCarriesTheInjectorsData)
{
    const QStringList offered = Offered();
    for (const char* name : { "Valtek 3Ω", "Hana H2000 3Ω", "Keihin", "Matrix" })
        EXPECT_TRUE(offered.contains(QString::fromUtf8(name))) << name;
    for (const char* name : { "Barracuda", "Zavor", "Rail IG7 Dakota" })
        EXPECT_FALSE(offered.contains(QString::fromUtf8(name))) << name;
    for (const TTextEnumListItem& item : Model().InjectorTypes) {
        if (!item.Type || !item.Type->Injector)
            continue;
        const QString name = QString::fromUtf8(item.Type->Name);
        if (name == QStringLiteral("Valtek 3Ω")) {
            EXPECT_DOUBLE_EQ(item.Type->Injector->Time, 0.21);
            EXPECT_EQ(item.Type->Injector->MaxDiameter, 40u);
        }
        if (name == QStringLiteral("Keihin"))
            EXPECT_EQ(item.Type->Injector->MaxDiameter, 35u);
        if (name.startsWith(QStringLiteral("Hana H2000")))
            EXPECT_EQ(item.Type->Injector->NozzleCount, 4);
    }
}

TEST_F(NozzleCalc, TheSettingsChooseTheInjectorByItsRowNotItsGroup)
{
    // Code 4 holds two variants: group 2 is the Valtek, group 1 the own make.
    struct Case {
        int code, group;
        const char* shown;
    };
    for (const Case& c : { Case{ 4, 2, "Valtek 3Ω" }, Case{ 4, 1, "PELM Jet 1 3Ω" }, Case{ 18, 0, "Keihin" } }) {
        Model().Settings[9] = static_cast<std::uint8_t>(c.code);
        // The group is kept one up.
        Model().Settings[10] = static_cast<std::uint8_t>(c.group + 1);
        Gui->NozzleCalc()->UpdateInputs(9);
        const int index = WndNozzleCalc->ComboBox1->ItemIndex();
        ASSERT_GE(index, 0) << c.shown;
        EXPECT_EQ(WndNozzleCalc->ComboBox1->ItemText(index), QString::fromUtf8(c.shown));
    }
    EXPECT_DOUBLE_EQ(WndNozzleCalc->UpperLimit(), 3.5);
    // An address the calculator does not read changes nothing.
    WndNozzleCalc->Spinner1->SetPosition(7);
    Gui->NozzleCalc()->UpdateInputs(11);
    EXPECT_EQ(WndNozzleCalc->Spinner1->Position(), 7);
}

TEST_F(NozzleCalc, TheLongestInjectionTimeFollowsTheMapMaximumTheControllerReported)
{
    for (const auto& [maximum, time] : { std::pair{ 94, 20 }, std::pair{ 95, 10 }, std::pair{ 255, 26 } }) {
        Model().SetMapMaximum(static_cast<std::uint8_t>(maximum));
        EXPECT_EQ(WndNozzleCalc->Spinner3->DefaultPosition(), time) << maximum;
    }
    Gui->NozzleCalc()->UpdateInputs(TNozzleCalcLink::InjectionTime);
    EXPECT_EQ(WndNozzleCalc->Spinner3->Position(), 26);
}

TEST_F(NozzleCalc, TheResetTakesTheVehiclePowerWithinTheRange)
{
    struct Case {
        int power, shown;
    };
    for (const Case& c : { Case{ 500, 400 }, Case{ 10, 25 }, Case{ 0, 100 } }) {
        const_cast<TInformacjeSamochod&>(Model().GetVehicleInfo()).EnginePower = c.power;
        QPushButton* reset = WndNozzleCalc->Button3->Button();
        QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
        EXPECT_EQ(WndNozzleCalc->Spinner2->Position(), c.shown) << c.power;
    }
}

} // namespace
