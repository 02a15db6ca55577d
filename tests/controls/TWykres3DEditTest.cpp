// Editing the map chart's curves from the keyboard and through its editing
// rules: node moves, insertions and deletions with their beeps, the sorting
// normalisation, the flat mixture and idle scales, the curve builders and the
// expansion of a correction curve.
#include "MapChartFixture.h"
#include "controller/CorrectionCurve.h"

#include <utility>

namespace {

using TNodes = std::vector<std::pair<int, int>>;

// Writes curves straight into Model.Settings, sends keys through Probe or calls the chart's
// editing methods, then compares the bytes, the beeps and the recorded commands. A command is
// three numbers; when the first is 0, the others are the first settings byte and the count, so {
// 0, 64, 32 } is the whole multiplier curve, bytes 64 to 95.
class TMapChartEdit : public MapChartTest {
protected:
    void SetUp() override
    {
        MapChartTest::SetUp();
        CountBeeps();
    }
    // The multiplier curve: the nodes given from node 0, the rest empty,
    // node 15 as given last.
    void SetMultiplier(const TNodes& Middle, std::pair<int, int> Last = { 200, 100 })
    {
        // Clears the sixteen nodes of two bytes, since leftovers of an earlier case would count as
        // nodes.
        std::fill(Model.Settings.begin() + 64, Model.Settings.begin() + 96, 0);
        // Node i lies at 64 + 2 * i. Up to fifteen nodes fit here; a sixteenth would be
        // overwritten by Last, which goes to bytes 94 and 95.
        for (std::size_t i = 0; i < Middle.size(); ++i)
            SetBytes(64 + 2 * static_cast<int>(i), { Middle[i].first, Middle[i].second });
        SetBytes(94, { Last.first, Last.second });
    }
    // Empty slots are returned too, as (0, 0), so an index into the result is the node's number.
    TNodes Multiplier() const
    {
        TNodes nodes;
        for (int i = 0; i < 16; ++i)
            nodes.push_back({ Model.Settings[64 + 2 * i], Model.Settings[65 + 2 * i] });
        return nodes;
    }
    // The gas-temperature curve, shown and active.
    void ShowGasTemperatureCurve(std::initializer_list<int> Bytes16)
    {
        // Eight nodes of x and y in bytes 160 to 175, node 7 being the last pair.
        SetBytes(160, Bytes16);
        Model.Settings[119] = 0x0E;
        Model.ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 20;
        Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
        Probe.Option(TWykres3D::coGasTempCurve).Checked = true;
        Chart->SetViewMode(5);
        // Cleared last, so that commands sent by the change of view are not taken for those of the
        // keys under test.
        Commands.clear();
    }
};

// One key press on a given curve. Nodes missing from ExpectedNodes are not compared, and a case
// that expects a beep must also send no command.
struct TMultiplierKeyCase {
    const char* Name;
    TNodes Nodes;
    int Selected;
    Qt::Key Key;
    int ExpectedSelected;
    std::vector<std::pair<int, std::pair<int, int>>> ExpectedNodes; // index, (x, y)
    int ExpectedBeeps;
};

TEST_F(TMapChartEdit, MultiplierKeysMoveSelectInsertAndDeleteNodes)
{
    // Nodes 1 and 2 are one step apart in x, so a step toward the neighbour would put both on the
    // same x. The selection passes to the neighbour instead and the nodes stay where they are.
    const TNodes three = { { 0, 100 }, { 50, 90 }, { 51, 80 } };
    // Fifteen nodes at x 0 to 140, together with the node 15 that SetMultiplier adds, leave no
    // slot free.
    TNodes full;
    for (int i = 0; i < 15; ++i)
        full.push_back({ i * 10, 100 });
    // With nothing between (0, 120) and (200, 100) the new node lands midway, at (100, 110). With
    // the next node at 50 it lands at x 10 with node 0's height, and the old node 1 moves up to
    // slot 2.
    const std::vector<TMultiplierKeyCase> cases = {
        { "insert between the ends only", { { 0, 120 } }, 0, Qt::Key_Insert, 1, { { 1, { 100, 110 } } }, 0 },
        { "insert after a node 10 further", three, 0, Qt::Key_Insert, 1, { { 1, { 10, 100 } }, { 2, { 50, 90 } } }, 0 },
        { "insert with every slot used", full, 3, Qt::Key_Insert, 3, {}, 1 },
        { "insert on node 15", three, 15, Qt::Key_Insert, 15, {}, 1 },
        { "insert with nothing selected", three, -1, Qt::Key_Insert, -1, {}, 1 },
        { "left onto a neighbour one lower", three, 2, Qt::Key_Left, 1, { { 2, { 51, 80 } } }, 0 },
        { "left moves a node", three, 1, Qt::Key_Left, 1, { { 1, { 49, 90 } } }, 0 },
        { "left on node 0", three, 0, Qt::Key_Left, 0, {}, 1 },
        { "right onto a neighbour one higher", three, 1, Qt::Key_Right, 2, { { 1, { 50, 90 } } }, 0 },
        { "right next to node 15", { { 0, 100 }, { 199, 90 } }, 1, Qt::Key_Right, 1, { { 1, { 199, 90 } } }, 1 },
        { "page up", three, 2, Qt::Key_PageUp, 1, {}, 0 },
        { "home", three, 2, Qt::Key_Home, 0, {}, 0 },
        { "page up on node 0", three, 0, Qt::Key_PageUp, 0, {}, 1 },
        { "page down", three, 1, Qt::Key_PageDown, 2, {}, 0 },
        { "end", three, 1, Qt::Key_End, 15, {}, 0 },
        { "page down on node 15", three, 15, Qt::Key_PageDown, 15, {}, 1 },
        { "delete a middle node", three, 2, Qt::Key_Delete, 1, { { 2, { 0, 0 } } }, 0 },
        { "delete node 0", three, 0, Qt::Key_Delete, 0, { { 0, { 0, 100 } } }, 1 },
        { "delete node 15", three, 15, Qt::Key_Delete, 15, { { 15, { 200, 100 } } }, 1 },
    };
    Chart->SetViewMode(2);
    for (const auto& c : cases) {
        // The curve, selection, beeps and commands are set anew for each case, so no case depends
        // on the one before it.
        SetMultiplier(c.Nodes);
        Probe.SelectedNode() = c.Selected;
        Beeps = 0;
        Commands.clear();
        Probe.Key(c.Key);
        EXPECT_EQ(Probe.SelectedNode(), c.ExpectedSelected) << c.Name;
        EXPECT_EQ(Beeps, c.ExpectedBeeps) << c.Name;
        for (const auto& [index, node] : c.ExpectedNodes)
            EXPECT_EQ(Multiplier()[index], node) << c.Name << " node " << index;
        if (c.ExpectedBeeps != 0) {
            EXPECT_TRUE(Commands.empty()) << c.Name << ": a refused key writes nothing";
        }
    }
}

TEST_F(TMapChartEdit, NormalisingSortsRepairsExpandsAndWrites)
{
    // Node 2 moved left of node 1: they swap and the selection follows.
    SetMultiplier({ { 0, 100 }, { 80, 60 }, { 40, 140 } }, { 230, 100 });
    Probe.SelectedNode() = 2;
    // Byte 68 is the x of node 2, 64 + 2 * 2. The caller names one changed byte, but the swap
    // touches other nodes, so the whole curve is written.
    Chart->NormaliseMultiplierCurve(68, 1, false);
    EXPECT_EQ(Multiplier()[1], std::make_pair(40, 140));
    EXPECT_EQ(Multiplier()[2], std::make_pair(80, 60));
    EXPECT_EQ(Probe.SelectedNode(), 1);
    EXPECT_EQ(Multiplier()[15].first, 255) << "230 goes to the extended end";
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 0, 64, 32 }, { 3, 0, 256 } }));
    // The nodes are now (0, 100), (40, 140), (80, 60) and (255, 100). Entry 20 is halfway up the
    // first line, 120, and entry 60 halfway down the second, 100.
    EXPECT_EQ(Model.Multiplier[0], 100);
    EXPECT_EQ(Model.Multiplier[20], 120);
    EXPECT_EQ(Model.Multiplier[40], 140);
    EXPECT_EQ(Model.Multiplier[60], 100);
    EXPECT_EQ(Model.Multiplier[255], 100);

    // Node 2 at 170 lies beyond the end node at 150. The nodes themselves are in order, so node 1
    // keeps its place.
    SetMultiplier({ { 0, 100 }, { 120, 60 }, { 170, 90 } }, { 150, 100 });
    Commands.clear();
    Chart->NormaliseMultiplierCurve(66, 2, false);
    EXPECT_EQ(Multiplier()[15].first, 200) << "150 goes to the standard end";
    EXPECT_EQ(Multiplier()[1], std::make_pair(120, 60));
    EXPECT_EQ(Commands.front(), (std::array<int, 3>{ 0, 64, 32 })) << "a repaired curve is written whole";

    // A curve whose every byte is 255 is repaired without a write outside it.
    std::fill(Model.Settings.begin(), Model.Settings.end(), 255);
    Commands.clear();
    Chart->NormaliseMultiplierCurve(64, 32, false);
    // Bytes 63 and 96 are the neighbours of the curve on either side; a repair running past its
    // end would change one of them.
    EXPECT_EQ(Model.Settings[63], 255);
    EXPECT_EQ(Model.Settings[96], 255);
    for (const auto& command : Commands)
        if (command[0] == 0) {
            EXPECT_TRUE(command[1] >= 64 && command[1] + command[2] <= 96);
        }
}

TEST_F(TMapChartEdit, UpAndDownStepTheSelectedNodeOrTheWholeCurve)
{
    Chart->SetViewMode(0);
    SetMultiplier({ { 0, 100 }, { 50, 255 } });
    Probe.SelectedNode() = 1;
    Probe.Key(Qt::Key_Up);
    EXPECT_EQ(Multiplier()[1].second, 255) << "kept within the byte";
    // Byte 67 is the y of node 1. It is sent although the limit left it at 255.
    EXPECT_TRUE(Sent(0, 67, 1));
    // With nothing selected, the key steps the used nodes together.
    Probe.SelectedNode() = -1;
    Commands.clear();
    Probe.Key(Qt::Key_Down);
    EXPECT_EQ(Multiplier()[0].second, 99);
    EXPECT_EQ(Multiplier()[1].second, 254);
    EXPECT_EQ(Multiplier()[15].second, 99);
    EXPECT_EQ(Commands.front(), (std::array<int, 3>{ 0, 64, 32 })) << "the whole curve, node 0 included";
}

TEST_F(TMapChartEdit, TheScaleKeysSetTheFlatMixtureAndTheIdleCorrection)
{
    // Bytes 24, 28 and 52 to 54 feed the new value of byte 24 checked below: 187.5 + 20 = 207.5,
    // stored as 207. Bytes 52 and 53 are one word, low byte first: 0x0BB8 is 3000.
    SetBytes(24, { 50 });
    SetBytes(28, { 40 });
    SetBytes(52, { 0xB8, 0x0B, 50 }); // reference 3000, gas multiplier 50
    SetBytes(56, { 128 });
    SetBytes(63, { 1 });
    // Both ends at 100 with nothing between them make the curve flat, which the mixture scale
    // stands for.
    SetMultiplier({ { 0, 100 } }, { 200, 100 });
    SetBytes(118, { 0x08 });
    SetBytes(185, { 120, 140 });
    Chart->SetViewMode(0);
    Render();
    ASSERT_TRUE(Probe.MixtureScale().Visible);
    ASSERT_TRUE(Probe.IdleScale().Visible);

    Probe.Key(Qt::Key_Up);
    EXPECT_TRUE(Commands.empty()) << "nothing is hot yet";
    // Right makes the mixture scale hot and Left, further down, the idle scale. Up and Down then
    // act on the hot one.
    Probe.Key(Qt::Key_Right);
    ASSERT_TRUE(Probe.MixtureScale().Hot);
    Probe.Key(Qt::Key_Up);
    // The heights of both end nodes move together, so the curve stays flat.
    EXPECT_EQ(Model.Settings[95], 101);
    EXPECT_EQ(Model.Settings[65], 101);
    // IMG[24] from the old flat value 100: r = 0.5, (0.5 × 3000 × 0.125 + 0.5 × 40).
    EXPECT_EQ(Model.Settings[24], 207);
    // Bytes 185 and 186 go from 120 and 140 back to 128 when a scale is stepped, and the idle step
    // below sends them again.
    EXPECT_EQ(Bytes(185, 2), (std::vector<int>{ 128, 128 }));
    // The first command carries the new flat value, 101. The curve write is 31 bytes long, 64 to
    // 94, and so leaves out byte 95, which holds that same value.
    EXPECT_EQ(Commands,
        (std::vector<std::array<int, 3>>{ { 14, 101, 0 }, { 0, 24, 1 }, { 0, 64, 31 }, { 0, 185, 2 } }));

    Probe.Key(Qt::Key_Left);
    ASSERT_TRUE(Probe.IdleScale().Hot);
    Commands.clear();
    Probe.Key(Qt::Key_Down);
    EXPECT_EQ(Model.Settings[56], 127);
    EXPECT_EQ(Commands, (std::vector<std::array<int, 3>>{ { 0, 56, 1 }, { 0, 185, 2 } }));
    // Starts at the lower limit, where a refused step must not send an unchanged byte either.
    Model.Settings[56] = 98;
    Commands.clear();
    Probe.Key(Qt::Key_Down);
    EXPECT_TRUE(Commands.empty()) << "the idle correction stops at 98";
}

TEST_F(TMapChartEdit, CorrectionKeysMoveInsertAndDeleteNodes)
{
    ShowGasTemperatureCurve({ 98, 128, 150, 120, 227, 140, 0, 0, 0, 0, 0, 0, 0, 0, 228, 136 });
    Probe.SelectedCorrection() = 2;
    // Node 2 stands at 227 and node 7 at 228, so Right selects node 7 in place of moving onto it.
    Probe.Key(Qt::Key_Right);
    EXPECT_EQ(Probe.SelectedCorrection(), 7) << "node 7 sits one step to the right";
    EXPECT_EQ(Beeps, 0);

    Probe.Key(Qt::Key_Right);
    EXPECT_EQ(Beeps, 1) << "node 7 does not move";
    Beeps = 0;

    // The shared buffer holds another curve; the new node lies on this one,
    // midway between its neighbours.
    SetBytes(160, { 98, 128, 150, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 136 });
    // A height taken from this buffer would be 7. The nodes give x = (150 + 228) / 2 = 189 and y =
    // (120 + 136) / 2 = 128.
    Model.CorrectionBuffer.fill(7);
    Probe.SelectedCorrection() = 1;
    Probe.Key(Qt::Key_Insert);
    EXPECT_EQ(Probe.SelectedCorrection(), 2);
    EXPECT_EQ(Bytes(164, 2), (std::vector<int>{ 189, 128 }));
    EXPECT_TRUE(Sent(0, 164, 2));
    EXPECT_TRUE(Sent(13, 2, 0));
    EXPECT_EQ(Model.CorrectionBuffer[189], 128);
    // Node 0's height is carried down to entry 0, which shows that the buffer was filled again
    // from this curve.
    EXPECT_EQ(Model.CorrectionBuffer[0], 128);

    // Deleting zeroes both bytes of the slot and selects the node before it.
    Probe.Key(Qt::Key_Delete);
    EXPECT_EQ(Bytes(164, 2), (std::vector<int>{ 0, 0 }));
    EXPECT_EQ(Probe.SelectedCorrection(), 1);
    Probe.SelectedCorrection() = 0;
    Probe.Key(Qt::Key_Delete);
    EXPECT_EQ(Beeps, 1) << "node 0 stays";

    Probe.SelectedCorrection() = 1;
    Probe.Key(Qt::Key_Up);
    // Byte 163 is the y of node 1, 160 + 2 * 1 + 1.
    EXPECT_EQ(Model.Settings[163], 121);
}

TEST_F(TMapChartEdit, CorrectionKeysEditNothingWithoutAShownCurve)
{
    // Bytes 0 to 2 get known values because an edit made with no curve to give its place could
    // land at the start of the settings.
    SetBytes(0, { 1, 4, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 });
    Model.Settings[119] = 0;
    Chart->SetViewMode(5);
    Probe.Option(TWykres3D::coRpmCorrection).Checked = false;
    Commands.clear();
    for (Qt::Key key : { Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Right })
        Probe.Key(key);
    Render();
    EXPECT_EQ(Bytes(0, 3), (std::vector<int>{ 1, 4, 2 })) << "the cylinder count stays";
    EXPECT_TRUE(Commands.empty());
}

TEST_F(TMapChartEdit, TheCurveBuildersSetTheirNodes)
{
    // Reference 2.5 ms (a = 25): node 2 at 40.
    SetBytes(52, { 5000 & 0xFF, 5000 >> 8 });
    // The nodes at 30 and 60 with height 50 must give way to the built ones.
    SetMultiplier({ { 0, 100 }, { 30, 50 }, { 60, 50 } });
    Chart->BuildDefaultMultiplierCurve();
    const TNodes expected = { { 0, 100 }, { 25, 100 }, { 40, 98 }, { 60, 90 }, { 80, 80 }, { 100, 76 }, { 120, 75 } };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Multiplier()[i], expected[i]) << i;
    // The end node takes the height of the last built node, 75, so the curve runs level from 120
    // to 200.
    EXPECT_EQ(Multiplier()[15], std::make_pair(200, 75));
    EXPECT_TRUE(Sent(0, 64, 32));
    EXPECT_TRUE(Sent(3, 0, 256));

    // Both ends and a middle node differ from the neutral curve, so the reset has to move the ends
    // to 98 and 228, set them to 128 and empty the middle.
    ShowGasTemperatureCurve({ 90, 100, 150, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 150 });
    Chart->ResetCorrectionCurve();
    EXPECT_EQ(Bytes(160, 16), (std::vector<int>{ 98, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 128 }));
    EXPECT_TRUE(Sent(0, 160, 16));
    EXPECT_TRUE(Sent(13, 2, 0));
}

struct TExpandCase {
    const char* Name;
    std::vector<int> Nodes;                   // 16 bytes
    std::vector<std::pair<int, int>> Entries; // index, value
};

TEST_F(TMapChartEdit, ACurveExpandsIntoTheCorrectionTable)
{
    // In the first case entry 113 is halfway between (98, 120) and (128, 150), so 135; entries
    // before the first node and after the last repeat their heights. One node alone makes no line,
    // and the table becomes 128 throughout, not that node's 120.
    const std::vector<TExpandCase> cases = {
        { "end nodes carried out", { 98, 120, 128, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 100 },
            { { 0, 120 }, { 97, 120 }, { 98, 120 }, { 113, 135 }, { 128, 150 }, { 200, 100 }, { 255, 100 } } },
        { "an empty node 7", { 98, 120, 150, 140, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
            { { 0, 120 }, { 150, 140 }, { 255, 140 } } },
        { "a single node", { 98, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { { 0, 128 }, { 255, 128 } } },
        { "no node", std::vector<int>(16, 0), { { 0, 128 }, { 128, 128 } } },
        { "out of order", { 98, 120, 200, 100, 150, 140, 0, 0, 0, 0, 0, 0, 0, 0, 228, 130 },
            { { 150, 140 }, { 228, 130 }, { 255, 130 } } },
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 256> image{};
        // Curve 1 begins at byte 144. The image is a local one, so the result cannot come from
        // Model.Settings.
        std::copy(c.Nodes.begin(), c.Nodes.end(), image.begin() + 144);
        Model.CorrectionBuffer.fill(0);
        Chart->ExpandCorrectionCurve(1, image.data());
        for (const auto& [k, v] : c.Entries)
            EXPECT_EQ(Model.CorrectionBuffer[k], v) << c.Name << " entry " << k;
        EXPECT_TRUE(Commands.empty()) << "the expansion sends nothing";
    }
    Model.CorrectionBuffer.fill(9);
    // Curves 0 to 2 start at bytes 128, 144 and 160. A number past them must leave the buffer as
    // it was.
    Chart->ExpandCorrectionCurve(3, Model.Settings.data());
    EXPECT_EQ(Model.CorrectionBuffer[0], 9) << "curve 3 does not exist";
}

// Two nodes of a curve: (x, y) of the left and of the right one.
struct TLineCase {
    // XL has to be greater than XG, since LineValue divides by their difference.
    int XG, YG, XL, YL;
};

// Entry M of the line between the nodes, exact: the fall from YG over the
// whole line, truncated toward zero.
int LineValue(const TLineCase& c, int M)
{
    const int run = c.XL - c.XG;
    // The division comes last. From (0, 130) to (3, 128), entry 1 is (390 - 2) / 3 = 129; dividing
    // the fall first would give 130 - 0 = 130.
    return (c.YG * run - (M - c.XG) * (c.YG - c.YL)) / run;
}

const std::vector<TLineCase> LineCases = {
    { 0, 1, 26, 31 },    // rising: a slope rounded in advance loses the exact points
    { 0, 130, 3, 128 },  // falling: a fall divided before it is taken is one unit short
    { 10, 200, 70, 20 }, // long and steep
    { 40, 129, 99, 128 },
    { 100, 64, 160, 192 },
    { 0, 255, 1, 1 },
};

TEST_F(TMapChartEdit, EveryEntryBetweenTwoNodesLiesOnTheirLine)
{
    for (const auto& c : LineCases) {
        // Node 0 stands at x 0, so a line further right begins at node 1.
        TNodes nodes{ { 0, c.YG }, { c.XL, c.YL } };
        // Node 0 keeps the height YG, so the curve is level up to the line under test.
        if (c.XG != 0)
            nodes.insert(nodes.begin() + 1, { c.XG, c.YG });
        // The end node stands at 255, beyond the largest XL of 160, and has the line's last
        // height.
        SetMultiplier(nodes, { 255, c.YL });
        Chart->NormaliseMultiplierCurve(64, 32, false);
        // Both ends are included, so the nodes must come out exactly too.
        for (int m = c.XG; m <= c.XL; ++m)
            ASSERT_EQ(Model.Multiplier[m], LineValue(c, m)) << "multiplier " << c.XG << "," << c.XL << " entry " << m;

        std::array<std::uint8_t, 256> image{};
        const std::array<int, 4> curve{ c.XG, c.YG, c.XL, c.YL };
        std::copy(curve.begin(), curve.end(), image.begin() + 144);
        // The same LineValue checks both expansions, so a change of rounding in one of them alone
        // fails here.
        Chart->ExpandCorrectionCurve(1, image.data());
        for (int m = c.XG; m <= c.XL; ++m)
            ASSERT_EQ(Model.CorrectionBuffer[m], LineValue(c, m))
                << "correction " << c.XG << "," << c.XL << " entry " << m;
    }
}

TEST_F(TMapChartEdit, EditsWithoutAHandlerChangeTheImagesOnly)
{
    // With the handler emptied, an edit has to test for it before calling. The insertion still
    // lands midway between (0, 100) and (200, 100).
    Chart->FOnMapCommand = {};
    Chart->SetViewMode(0);
    SetMultiplier({ { 0, 100 } });
    Probe.SelectedNode() = 0;
    Probe.Key(Qt::Key_Insert);
    EXPECT_EQ(Multiplier()[1], std::make_pair(100, 100));
}

} // namespace
