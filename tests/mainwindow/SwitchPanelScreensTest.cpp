// Renders the switch panel's status pictures, the gas-level window with its
// refuelling log and the log alone for people to look at, in both languages:
// build/screens/switchpanel-*.png.
#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TSwitchColourGrid.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TTabSet.h"
#include "tests/mainwindow/SwitchPanelFixture.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// Puts the switch panel's views into chosen states and saves a picture of each one. The single
// test first paints three status records, then for each language walks through the gas-level page,
// the settings for the three panel types, the advanced tab and a hovered LED. Colours written into
// the model's settings block at the start are later loaded into the settings form. The checks
// cover only the steps on the way, such as exposure, language loading, hovering and saving, so a
// wrong-looking picture still passes.
class SwitchPanelScreens : public SwitchPanelFixture {
protected:
    // A failed ASSERT here leaves only this helper, so the test carries on with its next picture.
    // The same name in the same language overwrites the earlier file.
    void Shot(QWidget& Window, const QString& Name)
    {
        if (!Window.isVisible()) {
            Window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        }
        // Lets pending layout and paint events run, so the grab shows the state that was just set.
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(
            Window.grab().toImage().save(folder + QStringLiteral("/switchpanel-%1-%2.png").arg(Name).arg(Language)));
    }

    // Ends up in the file name. The status pictures are taken before the language loop, so they
    // exist for 3 only, as in switchpanel-status-0-3.png.
    int Language = 3;
};

TEST_F(SwitchPanelScreens, PicturesAndTheGasLevelWindowInBothLanguages)
{
    TSwitchPanelStatus& status = Gui->SwitchPanelViews().Status();
    const TSwitchPanelRecord records[] = { { 0, { 110, 91, 67, 44, 34, 34 }, { 0xFFFF, 0xFFFF } },
        { 1, { 81, 81, 23, 24, 34, 34 }, { 0xFFFF, 0xFFFF } }, { 1, { 81, 81, 23, 24, 34, 34 }, { 1, 0 } } };
    TImage* pictures[] = { status.imgCentralka1, status.imgCentralka2, status.imgCentralka3 };
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    status.Show(true, false);
    // The RGB panel in its usual colours: green levels, a red reserve, a
    // blue button on gas.
    auto& colours = Model().SwitchPanel().Settings;
    // A level takes 12 bytes, four LEDs of three bytes each, and the +1 picks the green byte.
    // Level n lights n LEDs: level 1 sets byte 13 alone, level 4 sets bytes 49, 52, 55 and 58.
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < level; ++led)
            colours[static_cast<std::size_t>(level * 12 + led * 3 + 1)] = 255;
    colours[0] = 255;
    colours[63] = 80;
    colours[64] = 180;
    colours[65] = 255;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
            pictures[k]->SetVisible(k == i);
        status.Paint(records[i], 1, 4);
        Shot(*status.pnlCentralkaStanPolaczenia, QStringLiteral("status-%1").arg(i));
    }

    for (const int language : { 3, 17 }) {
        // Set together with the loaded language, or the second pass would overwrite the first
        // one's pictures.
        Language = language;
        ASSERT_TRUE(Gui->LanguageModule()->LoadLanguage(language));
        Model().Settings[16] = 200;
        Model().Settings[17] = 150;
        Model().Settings[18] = 100;
        Model().Settings[19] = 60;
        TGasLevelWindow& gasLevel = Gui->SwitchPanelViews().GasLevel();
        gasLevel.Show(0);
        gasLevel.Window()->pnlRejestTankowania->SetEnabled(true);
        gasLevel.Window()->UpdateLayout();
        gasLevel.ShowLeds(3);
        // A fill-up of 400 s, the sensor rising towards full.
        std::vector<std::uint8_t> samples(400);
        // The curve starts at 40, reaches 147 at i = 120 and ends at 203. It stays below 210, so
        // the cast to a byte never overflows.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(40 + 170 * (1 - std::exp(-double(i) / 120)));
        gasLevel.Log()->SetSamples(samples.data(), static_cast<unsigned>(samples.size()));
        gasLevel.Log()->CurrentReading = 180;
        Shot(*gasLevel.Window(), QStringLiteral("gas-level"));
        // The panel's settings for each kind of panel; the RGB panel's on
        // both tabs, the advanced one with a selection.
        TRGBSwitchForm& form = Gui->SwitchPanelViews().Settings().Form();
        form.LoadSwitchSettingsBlock(colours);
        // Type 2 comes last, so the tab and hover pictures below are taken with it.
        for (const int type : { 0, 1, 2 }) {
            form.SetPanelType(type);
            gasLevel.Show(1);
            Shot(*gasLevel.Window(), QStringLiteral("settings-type%1").arg(type));
        }
        form.ListView1->SetItemIndex(2);
        // Selects bits 12, 13, 16, 17 and 21; the first four come from 0x33000.
        form.GridPanel7->SetMask(0x33000 | (1u << 21));
        QTabBar* bar = form.TabSet1->Bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        Shot(*gasLevel.Window(), QStringLiteral("settings-advanced"));
        // Back to the first tab, whose picture the hover search below needs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        // The pointer over the first LED the picture shows: it is marked.
        for (int x = 4; x < 128 && form.HoveredPart() < 1; x += 4) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 168), form.Image2->mapToGlobal(QPointF(x, 168)),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // Delivered before the call returns, so the loop condition already sees the part hit
            // by this move.
            QApplication::sendEvent(form.Image2, &move);
        }
        // EXPECT rather than ASSERT: if no LED is found by x = 124, the picture is still saved to
        // show why.
        EXPECT_GE(form.HoveredPart(), 1);
        Shot(*gasLevel.Window(), QStringLiteral("settings-basic-hover"));
        gasLevel.Window()->Close();
    }
}

} // namespace
