// The car the simulator tool serves, on the paced pseudo-terminal, loses the
// controller's answer to the identification as the user connects: the
// program asks again and connects to the controller with all its pages,
// not to the OBD module beside it alone.
#include "link/MorvPacketMsg1_t_.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/CarOnPtyFixture.h"

namespace {

using TFault = SimFaultScript::TFault;

class IdentificationLossOnPty : public CarOnPtyFixture {
protected:
    void SetUp() override
    {
        Line.WithController(
            [](SimController& Sim) { Sim.Faults().NextOf(TFault::Drop, MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0)); });
        CarOnPtyFixture::SetUp();
    }
};

TEST_F(IdentificationLossOnPty, TheControllerIsAskedAgainAndConnected)
{
    int dropped = 0;
    Line.WithController([&](SimController& Sim) { dropped = Sim.Faults().Count(TFault::Drop); });
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(Model().Identified());
    EXPECT_EQ(Gui->pnlStanPolaczenia->Caption(), QStringLiteral("Подключён"));
    for (TTabSheet* page : { Gui->tbsTrybZaawansowany, Gui->tbsKalibracja, Gui->tbsBledy })
        EXPECT_TRUE(page->TabVisible()) << page->objectName().toStdString();
}

} // namespace
