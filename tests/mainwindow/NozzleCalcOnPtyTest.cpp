// The nozzle calculator end to end: opened by the details button of the
// nozzle-diameter editor on a controller over the paced pseudo-terminal, its
// Apply button writes the proposed diameter into the controller's settings
// and hands the focus to that editor.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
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

constexpr int NozzleDiameterAddress = 11;
constexpr int CylinderCountAddress = 1;

class NozzleCalcOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        WndNozzleCalc = new TWndNozzleCalc(nullptr);
        Gui->BindSideWindows();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    void TearDown() override
    {
        GuiOnPtyFixture::TearDown();
        delete WndNozzleCalc;
        WndNozzleCalc = nullptr;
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
    Gui->MorvConnection1->SetPortName(PortPath);
    ASSERT_TRUE(Gui->MorvConnection1->Open());
    ASSERT_TRUE(LiveDataFlow());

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
