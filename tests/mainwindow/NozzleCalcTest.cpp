// The nozzle calculator as the main window fills it: the injectors of the
// controller's catalogue, the inputs from the settings and the vehicle, the
// proposed injection time; opened from the wizard, and what Apply writes.
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TSpinner.h"
#include "mainwindow/TNozzleCalcLink.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TVehicleEditorSet.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/wizard/TCreatorPageEngineInfo.h"
#include "pages/wizard/TCreatorPageOutputControl.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/SimController.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
        if (name == QStringLiteral("Keihin")) {
            EXPECT_EQ(item.Type->Injector->MaxDiameter, 35u);
        }
        if (name.startsWith(QStringLiteral("Hana H2000"))) {
            EXPECT_EQ(item.Type->Injector->NozzleCount, 4);
        }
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
        const_cast<TInformacjeSamochod&>(Model().Vehicle().GetVehicleInfo()).EnginePower = c.power;
        QPushButton* reset = WndNozzleCalc->Button3->Button();
        QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
        EXPECT_EQ(WndNozzleCalc->Spinner2->Position(), c.shown) << c.power;
    }
}

// The wizard's button opens the calculator; a power typed and stepped on the
// vehicle page or on the wizard's engine step reaches it, and a power beyond
// the calculator's range counts in full while its spinner stops at the end.
TEST_F(NozzleCalc, TheWizardsButtonOpensItAndThePowerTypedOnEitherVehiclePageReachesIt)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    const auto click = [](QWidget* Button) { QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center()); };
    const auto goTo = [&](int Page) {
        for (int guard = 0; guard < 12 && Gui->Wizard().Page() != Page; ++guard)
            click(Gui->Wizard().Page() < Page ? Gui->WizardView().Next() : Gui->WizardView().Back());
    };
    constexpr int EngineStep = 2, OutputStep = 5;
    goTo(OutputStep);
    ASSERT_EQ(Gui->Wizard().Page(), OutputStep);
    click(Gui->WizardPages().OutputControl->Button1->Button());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));
    EXPECT_EQ(WndNozzleCalc->Spinner2->Position(), 100);

    struct Case {
        const char* where;
        bool wizard;
        const char* typed; // then stepped up once
        int shown;
    };
    Vcl::Morvctrls::TSpinner* const mainPower = Gui->VehicleEditors().Power;
    Vcl::Morvctrls::TSpinner* const wizardPower = Gui->WizardPages().EngineInfo->edtInfoMocSilnika;
    double atTheEnd = 0;
    for (const Case& c : { Case{ "vehicle page", false, "150", 151 }, Case{ "wizard", true, "180", 181 },
             Case{ "the calculator's end", false, "399", 400 }, Case{ "beyond it", true, "499", 400 } }) {
        SCOPED_TRACE(c.where);
        if (c.wizard) {
            ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
            goTo(EngineStep);
        } else {
            ASSERT_TRUE(Gui->ActivatePage(Gui->tbsInformacjeAuta));
        }
        // The user comes back to the main window and types into the power.
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        QLineEdit* field = (c.wizard ? wizardPower : mainPower)->Edit()->LineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(Model().Vehicle().GetVehicleInfo().EnginePower, QString::fromLatin1(c.typed).toInt() + 1);
        EXPECT_EQ(WndNozzleCalc->Spinner2->Position(), c.shown);
        if (c.shown == 400 && atTheEnd == 0)
            atTheEnd = WndNozzleCalc->NozzleDiameter();
    }
    EXPECT_GT(WndNozzleCalc->NozzleDiameter(), atTheEnd) << "500 Hp need a wider nozzle than 400 Hp";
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
    // The controller holds these settings; its nozzle diameter may be
    // changed from 0.5 mm to 5 mm.
    void Hold(std::initializer_list<std::pair<int, int>> Settings)
    {
        Line.WithController([&](SimController& Sim) {
            QByteArray settings = Sim.Memory().Page(8, 0);
            for (const auto& [address, value] : Settings)
                settings[address] = static_cast<char>(value);
            Sim.Memory().SetPage(8, 0, settings);
            QByteArray limits = Sim.Memory().Page(6, 0);
            const int entry = NozzleDiameterAddress * 4;
            limits[entry] = 20;
            limits[entry + 1] = 1;
            limits[entry + 2] = 5;
            limits[entry + 3] = 50;
            Sim.Memory().SetPage(6, 0, limits);
        });
    }
    // Connected, the user opens the calculator by the details button of the
    // nozzle-diameter editor on the settings page; that editor.
    Vcl::Morvctrls::TKontrolkaNastaw* OpenFromTheEditor()
    {
        Connect();
        if (HasFatalFailure())
            return nullptr;
        Vcl::Morvctrls::TKontrolkaNastaw* editor = nullptr;
        for (Vcl::Morvctrls::TKontrolkaNastaw* each : Gui->SettingEditors().Editors())
            if (!editor && each->FSettingIndex == NozzleDiameterAddress && Gui->isAncestorOf(each)
                && !Gui->tbsWizard->isAncestorOf(each))
                editor = each;
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        for (QWidget* up = editor; up; up = up->parentWidget())
            if (auto* tab = dynamic_cast<TTabSheet*>(up))
                tab->PageControl()->SetActivePage(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(editor->DetailsButton()->isVisible());
        QTest::mouseClick(editor->DetailsButton(), Qt::LeftButton, {}, editor->DetailsButton()->rect().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));
        return editor;
    }
    void Apply()
    {
        QPushButton* apply = WndNozzleCalc->Button2->Button();
        QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
    }
};

TEST_F(NozzleCalcOnPty, ApplyWritesTheDiameterAndFocusesItsEditor)
{
    Hold({ { NozzleDiameterAddress, 5 }, { CylinderCountAddress, 4 } });
    Vcl::Morvctrls::TKontrolkaNastaw* editor = OpenFromTheEditor();
    ASSERT_NE(editor, nullptr);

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
    Apply();
    EXPECT_TRUE(WaitFor([&] { return Stored() == proposed; })) << Stored() << " against " << proposed;
    EXPECT_TRUE(WndNozzleCalc->isVisible()) << "Apply leaves the calculator open";
    // The calculator stays in front; the main window's focus is the editor's.
    QWidget* focus = Gui->focusWidget();
    EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
}

// Single-point injection, which the calculator does not reckon with: it
// proposes no bore, and Apply leaves the controller's as it is.
TEST_F(NozzleCalcOnPty, ApplyWithoutAResultWritesNothing)
{
    constexpr int InjectionModeAddress = 4, SinglePoint = 3, Held = 30;
    Hold({ { NozzleDiameterAddress, Held }, { CylinderCountAddress, 4 }, { InjectionModeAddress, SinglePoint } });
    ASSERT_NE(OpenFromTheEditor(), nullptr);
    ASSERT_EQ(WndNozzleCalc->ComboBox2->ItemIndex(), -1);
    EXPECT_TRUE(WndNozzleCalc->Edit1->Text().isEmpty());
    Apply();
    EXPECT_EQ(Model().Settings[NozzleDiameterAddress], Held);
    EXPECT_FALSE(Model().IsSettingsTrafficQueued()) << "no write went out";
}

} // namespace
