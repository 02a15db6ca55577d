// An edit of a map, the multiplier or a correction table made while an
// older read of the same area is answered: the read's reply does not bring
// the old values back over the edit.
#include "tests/controller/ModelOnSimPort.h"

namespace {

using EditedAreasOnSimPort = ModelOnSimPort;

TEST_F(EditedAreasOnSimPort, AReadAnsweredWhileTheAreasWriteWaitsKeepsTheEdit)
{
    ConnectUntilLiveData();
    Sim.Memory().SetPage(10, 0, QByteArray(500, char(100)));
    Sim.Memory().SetPage(11, 0, QByteArray(256, char(90)));
    Sim.Memory().SetPage(9, 1, QByteArray(256, char(128)));

    ASSERT_TRUE(Model.SendRequest(10, 0));
    ASSERT_TRUE(Model.SendRequest(11, 0));
    ASSERT_TRUE(Model.RequestArea9Page(1));
    Model.Bank1Correction[0] = 120;
    Model.Multiplier.fill(95);
    Model.CorrectionBuffer.fill(140);
    ASSERT_TRUE(Model.Maps().WriteRpmCorrectionBank1(0, 1, TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Model.Maps().WriteMultiplierBlock(TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Model.Maps().WriteCorrectionTable(1, TWriteName(QStringLiteral("edit"))));
    ASSERT_TRUE(Settle());

    EXPECT_EQ(Model.Bank1Correction[0], 120);
    EXPECT_EQ(Model.Multiplier[7], 95);
    EXPECT_EQ(Model.CorrectionBuffer[7], 140);
    EXPECT_EQ(Sim.Page(10, 0)[0], char(120));
    EXPECT_EQ(Sim.Page(11, 0)[7], char(95));
    EXPECT_EQ(Sim.Page(9, 1)[7], char(140));

    // With no write waiting a read brings the controller's values.
    Sim.Memory().SetPage(10, 0, QByteArray(500, char(101)));
    ASSERT_TRUE(Model.SendRequest(10, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model.Bank1Correction[0], 101);
}

} // namespace
