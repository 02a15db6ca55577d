// The live views against the simulator tool's car on the paced
// pseudo-terminal: once the controller falls silent and the window leaves
// "connected", no view goes on showing what the controller last reported.
#include "controls/TForm1.h"
#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "platform/vcl/GraphicsColor.h"
#include "tests/mainwindow/CarOnPtyFixture.h"
#include "tests/support/SimController.h"

#include <QImage>
#include <QTest>

namespace {

using Vcl::Morvctrls::TKontrolkaPB;

const QString NoValue = QStringLiteral("-");

struct TCar {
    const char* Name;
    bool DigitalPanel;
};

void PrintTo(const TCar& Car, std::ostream* Out)
{
    *Out << Car.Name;
}

class LiveViewsOnPty : public CarOnPtyFixture, public ::testing::WithParamInterface<TCar> {
protected:
    bool DigitalPanel() const override { return GetParam().DigitalPanel; }
    TReadingsPanel& Readings() { return Gui->LiveViews().Readings(); }
    QString ObdConnection(int Key) { return Gui->LanguageModule()->GetTextOrMark("3", QString::number(Key)); }
    // The pixels of a panel painted in Colour.
    static int PixelsOf(QWidget* Panel, TColor Colour)
    {
        const QImage image = Panel->grab().toImage();
        const QRgb wanted = GraphicsColor::ToQColor(Colour).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == wanted;
        return count;
    }
    // The texts of every shown value: the side panel's and the readings'.
    QStringList ShownValues()
    {
        QStringList texts;
        for (const TKontrolkaPB* panel : Gui->LiveViews().Panels().Panels())
            if (!panel->isHidden())
                texts << panel->ValuePanel()->Caption().trimmed();
        for (const TReadingSlot* slot : Readings().ValueSlotList())
            if (slot->isVisible())
                texts << slot->ValuePanel()->Caption().trimmed();
        for (int cylinder = 0; cylinder < TReadingsPanel::Cylinders; ++cylinder)
            for (const bool gas : { false, true })
                if (const TReadingSlot* slot = Readings().InjectionSlot(cylinder, gas); slot->isVisible())
                    texts << slot->ValuePanel()->Caption().trimmed();
        return texts;
    }
};

TEST_P(LiveViewsOnPty, ASilentControllerLeavesEveryLiveViewWithoutAValue)
{
    QTest::mouseClick(Readings().Strip(), Qt::LeftButton);
    ASSERT_TRUE(Readings().Shown());
    TReadingSlot* speed = Readings().ValueSlotList().front();
    ASSERT_EQ(TReadingsPanel::SlotValueId(speed->NamePanel(), 1), 1);
    QTest::mouseClick(speed->NamePanel(), Qt::LeftButton, {}, speed->NamePanel()->rect().center());
    auto* dial = static_cast<TForm1*>(Gui->LiveViews().Gauges().Find(1));
    ASSERT_NE(dial, nullptr);
    TObdPage& obd = Gui->ObdPage();
    // The idling engine on petrol with the ignition on, its OBD read by the module.
    ASSERT_TRUE(WaitFor(
        [&] { return dial->GetGaugeValue() > 0.5 && obd.pnlObdStanPolaczenia->Caption() == ObdConnection(3); }));
    EXPECT_FALSE(Gui->pnlTrybPracy->Caption().isEmpty());
    EXPECT_GT(PixelsOf(Gui->pnlStanStacyjki, clLime), 0);
    EXPECT_NE(Gui->LiveViews().Panels().Find(1)->ValuePanel()->Caption().trimmed(), NoValue);
    EXPECT_NE(speed->ValuePanel()->Caption(), NoValue);
    EXPECT_GT(Gui->SwitchPanelViews().Status().Height(), 0);

    const QString connected = Gui->pnlStanPolaczenia->Caption();
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Gui->pnlStanPolaczenia->Caption() != connected; }));

    // At once, as the window started: no view waits for a frame to clear.
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), Gui->LanguageModule()->GetConnectionStateText(6));
    EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty()) << Gui->pnlTrybPracy->Caption().toStdString();
    EXPECT_TRUE(Gui->pnlStanStacyjki->Caption().isEmpty()) << Gui->pnlStanStacyjki->Caption().toStdString();
    EXPECT_EQ(PixelsOf(Gui->pnlStanStacyjki, clLime), 0) << "the ignition is no longer shown on";
    const QStringList values = ShownValues();
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.count(NoValue), values.size()) << values.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dial->GetGaugeValue(), 0.0);
    EXPECT_EQ(obd.pnlObdStanPolaczenia->Caption(), ObdConnection(1));
    EXPECT_EQ(obd.pnlObdECU->Caption(), NoValue);
    EXPECT_EQ(obd.pnlProtokolOBD->Caption(), NoValue);
    EXPECT_EQ(Gui->SwitchPanelViews().Status().Height(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, LiveViewsOnPty,
    ::testing::Values(TCar{ "ClassicSwitch", false }, TCar{ "DigitalPanel", true }),
    [](const ::testing::TestParamInfo<TCar>& Info) { return std::string(Info.param.Name); });

} // namespace
