#pragma once
// The map chart bound to the controller model that talks to the simulated
// controller over the in-process port: maps and settings come from the
// simulator's memory, live records from its engine, and the chart's
// request for a correction table is answered with the model's read.
#include "MapChartFixture.h"
#include "platform/vcl/TTimer.h"
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/SimEngine.h"

class MapChartOnSim : public ModelOnSimPort {
protected:
    void SetUp() override
    {
        ModelOnSimPort::SetUp();
        Sim.SetEngine(&Engine);
        // Maps come 25 cells to a row.
        QByteArray identification = Sim.Identification();
        identification[TIdentyfikacjaSterownika::MapRowWidth] = 25;
        Sim.SetIdentification(identification);
        Chart->resize(1000, 700);
        Chart->LoadTexts(RussianTexts());
        Chart->FController = &Model;
        Chart->FOnMapCommand = TWykres3D::TMapCommandEvent(this, &MapChartOnSim::OnMapCommand);
        Chart->UpdateLiveCursor();
        Chart->InvalidateTable();
        EventHook = [this](int Code) {
            if (Code == ceLiveData)
                Chart->AddLiveData(Model.LiveRecord.data(), Model.LiveRecordLength);
        };
    }
    void TearDown() override
    {
        EventHook = nullptr;
        ModelOnSimPort::TearDown();
    }

    // The owner's answers: a correction table read, and with AnswerWrites
    // the model's writes that the main window makes for each command.
    void OnMapCommand(TObject*, int Code, int Arg1, int Arg2)
    {
        MapCommands.push_back(Code);
        if (DuringCommand)
            DuringCommand(Code);
        if (Code == 12) {
            BufferAtRead.assign(Model.CorrectionBuffer.begin(), Model.CorrectionBuffer.end());
            Model.RequestArea9Page(static_cast<std::uint8_t>(Arg1));
        }
        if (!AnswerWrites)
            return;
        const auto first = static_cast<std::uint32_t>(Arg1), count = static_cast<std::uint32_t>(Arg2);
        const TControllerMaps::TMapWindow cells = Model.Maps().RpmCorrectionWindow(first, count);
        switch (Code) {
        case 0:
            Model.WriteSettingsRange(first, count, TWriteName(QStringLiteral("edit")));
            break;
        case 3:
            Model.Maps().WriteMultiplierBlock(TWriteName(QStringLiteral("edit")));
            break;
        case 4:
            Model.Maps().WriteRpmCorrectionBank1(cells.Offset, cells.Length, TWriteName(QStringLiteral("edit")));
            break;
        case 13:
            Model.Maps().WriteCorrectionTable(first, TWriteName(QStringLiteral("edit")));
            break;
        case 14:
            Model.Maps().SetFlatMultiplier(static_cast<std::uint8_t>(Arg1), TWriteName(QStringLiteral("edit")));
            break;
        case 20:
            Model.Maps().WriteRpmCorrectionBank2(cells.Offset, cells.Length, TWriteName(QStringLiteral("edit")));
            break;
        default:
            break;
        }
    }

    // A map as the controller sends it: 20 rows of 25 cells.
    static QByteArray WireMap(const std::function<int(int, int)>& Cell)
    {
        QByteArray bytes(500, '\0');
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 25; ++c)
                bytes[r * 25 + c] = static_cast<char>(Cell(r, c));
        return bytes;
    }
    // Collected maps of a warm engine: a petrol time rising with load and
    // speed over the cells driven so far, the gas time a little shorter at
    // idle and a little longer under load.
    static int Petrol(int R, int C) { return C <= 6 + R ? 22 + 3 * C + R : 0; }
    static int Gas(int R, int C)
    {
        const int p = Petrol(R, C);
        return p == 0 || (R + C) % 7 == 3 ? 0 : p + (C < 5 ? -4 : C / 4 - 1);
    }
    // Settings of the algorithm given: four cylinders, a calibrated
    // reference time, the mixture at 1.00 and no idle correction, the three
    // correction curves offered.
    QByteArray SettingsImage(std::uint8_t Algorithm) const
    {
        QByteArray image = Sim.Page(8, 0);
        image.fill('\0');
        const auto set = [&image](int Address, int Value) { image[Address] = static_cast<char>(Value); };
        set(1, 4);
        set(52, 3000 & 0xFF);
        set(53, 3000 >> 8);
        set(56, 128);
        set(61, 4);
        set(63, Algorithm);
        set(95, 100);
        set(118, 0x08);
        set(119, 0x0E);
        set(185, 128);
        set(186, 128);
        const int gasTemperature[] = { 98, 128, 148, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 228, 140 };
        for (int i = 0; i < 16; ++i)
            set(160 + i, gasTemperature[i]);
        return image;
    }
    void ServeMapsAndSettings(std::uint8_t Algorithm)
    {
        Sim.Memory().SetPage(12, 0, WireMap(Petrol));
        Sim.Memory().SetPage(13, 0, WireMap(Gas));
        Sim.Memory().SetPage(8, 0, SettingsImage(Algorithm));
    }
    void ReadMaps()
    {
        ASSERT_TRUE(Model.Maps().RequestPetrolMap());
        ASSERT_TRUE(Model.Maps().RequestGasMap());
        ASSERT_TRUE(Settle());
    }

    SimEngine Engine;
    std::unique_ptr<TWykres3D> Chart = std::make_unique<TWykres3D>(nullptr);
    TWykres3DProbe Probe{ *Chart };
    std::vector<int> MapCommands;
    bool AnswerWrites = false;
    // Runs inside each command, as a confirmation's own message loop would.
    std::function<void(int)> DuringCommand;
    // The correction buffer as it was when the chart asked for a table.
    std::vector<std::uint8_t> BufferAtRead;
};
