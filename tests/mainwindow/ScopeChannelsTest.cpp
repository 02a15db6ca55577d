// The oscilloscope channels the main window makes of the live values: their
// defaults, their place in the live record, and both oscilloscopes fed by
// the simulated controller.
#include "controller/TPidObd.h"
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopeChannels.h"
#include "pages/TFrmOscyloskop.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QFontMetrics>
#include <QTest>

namespace {

using ScopeChannels = GuiFixture;

// A plain TEST with no fixture: DefaultDisplay is called on the class with nothing but an id, so
// no main window is built.
TEST(ScopeChannelDefaults, ColourLevelAndVisibilityByValue)
{
    struct Case {
        int id;
        TColor colour;
        int level;
        bool visible;
    };
    // Colours hold red in the lowest byte: 0x0000FF is red, 0xFF0000 blue, and 0x6EE657 has red
    // 0x57, green 0xE6 and blue 0x6E. Ids 262 and 265 stand for hidden traces beyond the low ids,
    // and -1 checks an id below the normal values.
    const Case cases[] = {
        { 1, 0x000000, 92, true },
        { 4, 0x0000FF, 70, true },
        { 9, 0x6EE657, 22, true },
        { 11, 0xFFFF00, 10, true },
        { 12, 0x000000, 10, false },
        { 13, 0x0000FF, 5, true },
        { 14, 0xFF0000, 0, true },
        { 15, 0x0000FF, 5, false },
        { 28, 0xFF0000, 0, false },
        { 262, 0x000000, 10, false },
        { 265, 0x000000, 10, false },
        { 266, 0x000000, 0, true },
        { -1, 0x000000, 0, true },
    };
    for (const Case& c : cases) {
        const TScopeChannelDisplay display = TScopeChannels::DefaultDisplay(c.id);
        EXPECT_EQ(display.Color, c.colour) << c.id;
        EXPECT_EQ(display.Level, c.level) << c.id;
        EXPECT_EQ(display.Visible, c.visible) << c.id;
        // Exact comparison is fine here, as 1.0 has an exact binary form and no arithmetic is
        // expected on it.
        EXPECT_EQ(display.Gain, 1.0) << c.id;
    }
}

TEST_F(ScopeChannels, BothOscilloscopesHoldTheirChannelsAndStartEmpty)
{
    TLiveScopes& scopes = Gui->LiveViews().Scopes();
    // The vectors are compared element by element, so the order of the channels counts as well as
    // the set. The main chart's list comes to 2 + 28 + 4 = 34 ids.
    std::vector<int> main{ -2, -1 };
    for (int id = 1; id <= 28; ++id)
        main.push_back(id);
    for (int id = 262; id <= 265; ++id)
        main.push_back(id);
    EXPECT_EQ(scopes.Main()->ChannelIds(), main);
    EXPECT_EQ(scopes.Calibration()->ChannelIds(), (std::vector<int>{ -2, -1, 1, 7, 8, 13 }));
    EXPECT_EQ(scopes.Main()->Parent(), Gui->pnlOscyloskop);
    EXPECT_EQ(scopes.Calibration()->Parent(), Gui->pnlKalibracja);
    EXPECT_TRUE(scopes.Calibration()->Live());
    EXPECT_EQ(scopes.Main()->RecordSize(), 128u);
    EXPECT_EQ(Gui->ScopeDuration(), 0.0);
}

// The legend beside the chart is 135 pixels wide: every value's line,
// "name = value unit" at both ends of its scale, fits it in both
// languages, or the value a technician reads there is cut off.
TEST_F(ScopeChannels, EveryLegendLineFitsItsColumnInBothLanguages)
{
    TScope& scope = *Gui->LiveViews().Scopes().Main();
    const QFontMetrics metrics(scope.Font()->ToQFont());
    // The language has to be loaded before RefreshNames, which takes the names from the module. In
    // the reverse order the second pass would measure the names of the first language again.
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        Gui->LanguageModule()->LoadLanguage(language);
        Gui->LiveViews().RefreshNames(*Gui->LanguageModule());
        for (const int id : scope.ChannelIds()) {
            // The values at both ends of the scale: raw 0 and full scale.
            std::vector<double> ends;
            // A live value's descriptor is tried first, and only ids from 256 up fall back to an
            // OBD PID, so channel 262 is PID 6. An id with neither leaves the list empty, and the
            // loop below measures nothing for it.
            if (const TParametrBiezacy* value = Model().GetLiveValue(id))
                ends = { value->Offset * value->Scale, (value->FullScale + value->Offset) * value->Scale };
            else if (const TPidObd* pid = id >= 256 ? Model().Obd().Pid(id - 256) : nullptr)
                ends = { pid->Offset * pid->Scale, (255 + pid->Offset) * pid->Scale };
            const wykres& channel = *scope.FindChannel(id);
            for (const double end : ends) {
                // No unit is appended here, so one can count towards the width only if the
                // channel's format string carries it.
                const QString line = channel.Name + QStringLiteral(" = ") + SysUtils::FormatFloat(channel.Format, end);
                EXPECT_LE(metrics.horizontalAdvance(line), 135) << language << ": " << line.toStdString();
            }
        }
    }
}

TEST_F(ScopeChannels, ChannelsWithoutDescriptorAreStripsOrNothing)
{
    TScope& scope = *Gui->LiveViews().Scopes().Main();
    const wykres* strip = scope.FindChannel(-2);
    EXPECT_EQ(strip->ValueType, -3);
    EXPECT_EQ(strip->Offset, 8);
    EXPECT_TRUE(strip->Shown);
    EXPECT_EQ(scope.FindChannel(-1)->ValueType, -2);
    const wykres* trim = scope.FindChannel(262);
    EXPECT_EQ(trim->Offset, 0);
    // The offset moves on with the id from 262, so the last of the four lies at 265 - 262 = 3.
    EXPECT_EQ(scope.FindChannel(265)->Offset, 3);
    EXPECT_EQ(trim->ValueType, -1);
    EXPECT_FALSE(trim->Shown);
}

TEST_F(ScopeChannels, ClosingTheOwnWindowGivesTheOscilloscopeBackToItsPage)
{
    Gui->show();
    // These steps set up by hand what undocking leaves: the panel reparented, its tab hidden, the
    // window open. Closing has to undo each of them and also bring the page to the front.
    Gui->pnlOscyloskop->SetParent(Gui->FrmOscyloskop);
    Gui->tbsOscyloskop->SetTabVisible(false);
    Gui->FrmOscyloskop->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->FrmOscyloskop));
    QTest::keyClick(Gui->FrmOscyloskop, Qt::Key_Escape);
    EXPECT_FALSE(Gui->FrmOscyloskop->isVisible());
    EXPECT_EQ(Gui->pnlOscyloskop->Parent(), Gui->tbsOscyloskop);
    EXPECT_TRUE(Gui->tbsOscyloskop->TabVisible());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsOscyloskop);
}

// The simulated controller's live records reach both oscilloscopes, and each
// channel reads from the record what the model reads as the live value,
// with item A of 10 bytes and of 11 (layout byte 2).
class ScopesOnSim : public GuiFixture {
protected:
    // Set the engine's state and the identification before calling this, since the controller is
    // identified during the wait. The ASSERTs here return only from this helper, so a failed
    // connection is recorded but the calling test still runs on.
    void Connect()
    {
        Sim.SetEngine(&Engine);
        auto* port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().ConnectStage() >= 10 && Model().Identified(); }, 60000));
    }
    void ExpectChannelsMatchTheModel()
    {
        TScope& scope = *Gui->LiveViews().Scopes().Main();
        // Waiting for two records beyond the current count makes sure that fresh data is compared.
        // The wait runs the event loop; the comparisons after it do not, so chart and model stay
        // at the same frame meanwhile.
        const std::uint32_t before = scope.RecordCount();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scope.RecordCount() >= before + 2; }, 60000));
        const TLiveValueTexts& texts = Gui->LiveViews().Texts();
        for (const int id : { 1, 2, 3, 4, 5, 6, 13, 15 }) {
            const wykres* channel = scope.FindChannel(id);
            // The channel finds its raw number in the record at the chart's position and scales
            // it, while the model's text takes its own route to the value. A wrong offset in the
            // channel shows up as a difference between the two.
            const double value = TScope::RawToValue(channel, scope.GetRawValue(channel, scope.Position()));
            EXPECT_NEAR(value, texts.DisplayValue(id), 1e-9) << id;
        }
        // Agreement alone would also hold if both sides read zero, so the speed is tied to the
        // 2500 each test gives the engine.
        EXPECT_NEAR(texts.DisplayValue(1), 2500, 1e-9);
        EXPECT_GT(Gui->LiveViews().Scopes().Calibration()->RecordCount(), 0u);
        EXPECT_GT(Gui->ScopeDuration(), 0.0);
    }

    SimController Sim;
    SimEngine Engine;
};

TEST_F(ScopesOnSim, ChannelsReadTheModelsValuesWithTheUsualStatusItem)
{
    Engine.State.Speed = 2500;
    Connect();
    ExpectChannelsMatchTheModel();
}

TEST_F(ScopesOnSim, ChannelsReadTheModelsValuesWithTheLongStatusItem)
{
    Engine.State.Speed = 2500;
    // The longer item and the layout byte set below belong together: one changes what the engine
    // sends, the other what the controller announces. With only one changed, the bytes after the
    // item would be looked for one place off.
    Engine.State.LongStatus = true;
    // This is a local copy, so the changed byte reaches the simulator only through
    // SetIdentification, and that has to happen before Connect.
    QByteArray identity = Sim.Identification();
    identity[68] = 2;
    Sim.SetIdentification(identity);
    Connect();
    ExpectChannelsMatchTheModel();
}

} // namespace
