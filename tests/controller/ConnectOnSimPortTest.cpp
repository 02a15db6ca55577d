// Connections to the simulated controller over the in-process port: what a
// new connection keeps and what it starts anew, and what the controller's
// firmware stamp allows the model to write.
#include "tests/controller/ModelOnSimPort.h"

namespace {

using Block = TIdentyfikacjaSterownika;

class ConnectOnSimPort : public ModelOnSimPort {
protected:
    void StampFirmware(std::uint8_t Year, std::uint8_t Month, std::uint8_t Day)
    {
        QByteArray block = Sim.Identification();
        block[Block::BuildStamp] = static_cast<char>(Year);
        block[Block::BuildStamp + 1] = static_cast<char>(Month);
        block[Block::BuildStamp + 2] = static_cast<char>(Day);
        Sim.SetIdentification(block);
    }
};

TEST_F(ConnectOnSimPort, OnlyAStampedControllerIsWrittenAChangeHistory)
{
    struct Case {
        std::uint8_t Year, Month, Day;
        bool Written;
    } cases[] = {
        { 24, 3, 15, true },
        { 11, 2, 10, true },
        { 11, 2, 9, false },
        { 0, 0, 0, false }, // unstamped: its age is unknown
    };
    const QByteArray history = Sim.Memory().Page(5, 0);
    for (const Case& c : cases) {
        StampFirmware(c.Year, c.Month, c.Day);
        Sim.Memory().SetPage(5, 0, history);
        ConnectUntilLiveData();
        EXPECT_EQ(Sim.Memory().Page(5, 0) != history, c.Written) << int(c.Year) << "-" << int(c.Month);
        EXPECT_EQ(Model.HistoryList.empty(), !c.Written);
    }
}

} // namespace
