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

#include <QComboBox>
#include <QPushButton>

#include <cmath>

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
        Model().Maps().SetMapMaximum(static_cast<std::uint8_t>(maximum));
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

constexpr int NozzleDiameterAddress = 11;
constexpr int CylinderCountAddress = 1;

// The calculator beside a window connected over the paced pseudo-terminal:
// Apply writes the proposed diameter into the controller's settings and hands
// the focus to the nozzle-diameter editor.
class NozzleCalcOnPty : public WithCalculator<GuiOnPtyFixture> {
protected:
    void SetUp() override
    {
        WithCalculator::SetUp();
        if (!HasFatalFailure())
            Gui->BindSideWindows();
    }
    int Stored()
    {
        int value = -1;
        Line.WithController([&](SimController& Sim) {
            value = static_cast<std::uint8_t>(Sim.Memory().Page(8, 0)[NozzleDiameterAddress]);
        });
        return value;
    }
};

TEST_F(NozzleCalcOnPty, ApplyWritesTheDiameterAndFocusesItsEditor)
{
    Line.WithController([](SimController& Sim) {
        QByteArray settings = Sim.Memory().Page(8, 0);
        settings[NozzleDiameterAddress] = 5;
        settings[CylinderCountAddress] = 4;
        Sim.Memory().SetPage(8, 0, settings);
        // The diameter may be changed, from 0.5 mm to 5 mm.
        QByteArray limits = Sim.Memory().Page(6, 0);
        const int entry = NozzleDiameterAddress * 4;
        limits[entry] = 20;
        limits[entry + 1] = 1;
        limits[entry + 2] = 5;
        limits[entry + 3] = 50;
        Sim.Memory().SetPage(6, 0, limits);
    });
    Connect();
    ASSERT_FALSE(HasFatalFailure());

    Vcl::Morvctrls::TKontrolkaNastaw* editor = nullptr;
    for (Vcl::Morvctrls::TKontrolkaNastaw* each : Gui->SettingEditors().Editors())
        if (!editor && each->FSettingIndex == NozzleDiameterAddress && Gui->isAncestorOf(each)
            && !Gui->tbsWizard->isAncestorOf(each))
            editor = each;
    ASSERT_NE(editor, nullptr);
    for (QWidget* up = editor; up; up = up->parentWidget())
        if (auto* tab = dynamic_cast<TTabSheet*>(up))
            tab->PageControl()->SetActivePage(tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor->DetailsButton()->isVisible());
    QTest::mouseClick(editor->DetailsButton(), Qt::LeftButton, {}, editor->DetailsButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));

    // The user picks an injector, the engine's mode and its fuel.
    for (TComboBox* box : { WndNozzleCalc->ComboBox1, WndNozzleCalc->ComboBox2, WndNozzleCalc->ComboBox3 }) {
        QComboBox* combo = box->ComboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }
    // What the window proposes, in the setting's tenths of a millimetre.
    const int proposed = static_cast<int>(std::lround(WndNozzleCalc->Edit1->Text().toDouble() * 10));
    ASSERT_GT(proposed, 5) << WndNozzleCalc->Edit1->Text().toStdString();
    // The main window's focus elsewhere, as after the user moved on there.
    Gui->PageControlMain->setFocus();
    ASSERT_FALSE(editor->isAncestorOf(Gui->focusWidget()));
    QPushButton* apply = WndNozzleCalc->Button2->Button();
    QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
    EXPECT_TRUE(WaitFor([&] { return Stored() == proposed; })) << Stored() << " against " << proposed;
    EXPECT_TRUE(WndNozzleCalc->isVisible()) << "Apply leaves the calculator open";
    // The calculator stays in front; the main window's focus is the editor's.
    QWidget* focus = Gui->focusWidget();
    EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
}

} // namespace
