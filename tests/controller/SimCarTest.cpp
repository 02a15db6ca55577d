// The simulated car a person meets in the pseudo-terminal tool, read by the
// model over the in-process line: an installation a technician would call
// healthy.
#include "tests/support/car/SimCar.h"
#include "controller/SettingsTable.h"
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/SimEngine.h"

#include <cstdlib>

namespace {

class SimCarOnSimPort : public ModelOnSimPort {
protected:
    SimCarOnSimPort()
    {
        SimCar::Install(Sim);
        SimCar::Equip(Module);
    }
};

TEST_F(SimCarOnSimPort, TheModelReadsACoherentFourCylinderInstallation)
{
    ConnectUntilLiveData();
    EXPECT_EQ(Model.GetSettingValue(1), SimCar::Cylinders);
    for (int cylinder = 0; cylinder < SimCar::Cylinders; ++cylinder)
        EXPECT_FALSE(Model.GetCylinderFlag(cylinder)) << "cylinder " << cylinder + 1 << " is crossed out";
    const std::uint32_t injector = Model.GetSettingValue(SettingsTable::InjectorTypeAddress);
    EXPECT_TRUE(injector >= 1 && injector <= 26) << injector;
    // Every setting the table knows lies within the limits the controller sent.
    for (const SettingsTable::TRow& row : SettingsTable::Rows())
        for (int address = row.First; address <= row.Last && address < 256; ++address) {
            if (address == SettingsTable::InjectorTypeAddress)
                continue;
            const int value = Model.Settings[address];
            const std::uint8_t* limits = Model.Limits.data() + address * SettingsTable::LimitsEntry;
            if (address * SettingsTable::LimitsEntry < 3 * 256u) {
                EXPECT_GE(value, limits[SettingsTable::LimitMinimum]) << "address " << address;
                EXPECT_LE(value, limits[SettingsTable::LimitMaximum]) << "address " << address;
            }
        }

    const TInformacjeSamochod& vehicle = Model.Vehicle().GetVehicleInfo();
    EXPECT_EQ(vehicle.Vin, QLatin1String(SimCar::Vin));
    EXPECT_EQ(vehicle.Make, QLatin1String(SimCar::Make));
    EXPECT_EQ(vehicle.Model, QLatin1String(SimCar::Model));
    EXPECT_GE(Model.History().HistoryList.size(), 3u);

    // Nothing is wrong now; a few warnings were counted in the past.
    EXPECT_TRUE(Model.ControllerErrors.empty());
    ASSERT_EQ(Model.CountedControllerErrors.size(), 3u);
    for (const TBladSterownika& error : Model.CountedControllerErrors)
        EXPECT_TRUE(error.IsWarning()) << error.Code;
}

// The maps are those of a tuned engine: learned cells in both maps alike,
// gas close to petrol, a multiplier falling gently with the injection time.
TEST_F(SimCarOnSimPort, TheMapsAreThoseOfATunedEngine)
{
    ConnectUntilLiveData();
    int learned = 0;
    for (std::size_t at = 0; at < Model.PetrolMap.size(); ++at) {
        const int petrol = Model.PetrolMap[at], gas = Model.GasMap[at];
        EXPECT_EQ(petrol == 0, gas == 0) << "cell " << at;
        EXPECT_LE(std::abs(petrol - gas), 2) << "cell " << at;
        learned += petrol != 0;
    }
    EXPECT_GT(learned, 50);
    for (int k = 1; k < 256; ++k) {
        EXPECT_LE(Model.Multiplier[k], Model.Multiplier[k - 1]) << k;
        EXPECT_TRUE(Model.Multiplier[k] >= 90 && Model.Multiplier[k] <= 120) << k;
    }
    EXPECT_GT(Model.Multiplier[0], Model.Multiplier[255]);
}

// A technician who lets the controller read OBD sees the vehicle through
// the controller's live data: the link comes up and the PIDs it reads carry
// the idling engine's values.
TEST_F(SimCarOnSimPort, TheControllersOwnObdReportsTheVehicleInItsLiveData)
{
    SimEngine engine;
    SimObdModule own{ 5 };
    SimCar::FitOwnObd(Sim, engine, own);
    Sim.SetEngine(&engine);
    ConnectUntilLiveData();
    Model.Obd().SetMode(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.Obd().IsConnected(); }, 60000))
        << "link state " << int(Model.Obd().LinkState);
    // Engine speed, a quarter rpm a unit: 0x0C80 is 800 rpm.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return Model.Obd().Pid(0x0C)->Data == std::vector<std::uint8_t>{ 0x0C, 0x80 };
        },
        20000));
}

} // namespace
