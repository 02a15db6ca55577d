#include "tests/support/car/SimCar.h"

#include "controller/CorrectionCurve.h"
#include "controller/SettingsTable.h"
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TZapisZmiany.h"
#include "foundation/CodePage1251.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"
#include "tests/support/SimObdModule.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace SimCar {

namespace {

// Memory areas as the controller numbers them.
enum TArea : int {
    aFreezeFrames = 1,
    aObdMaps = 3,
    aBank2Correction = 4,
    aHistory = 5,
    aLimits = 6,
    aVehicle = 7,
    aSettings = 8,
    aCorrectionTables = 9,
    aBank1Correction = 10,
    aMultiplier = 11,
    aPetrolMap = 12,
    aGasMap = 13,
};

constexpr int CylinderCountAddress = 1;
constexpr int NozzleAddress = 11;
constexpr int CylinderFlagsAddress = 179;
// Bit 2 of the adaptation flags: the injectors have been calibrated.
constexpr int AdaptationFlagsAddress = 61;
constexpr char Calibrated = 4;
constexpr int MultiplierNodes = 64;
constexpr int LastMultiplierNode = 15;
constexpr int MapRowWidth = 32;
constexpr int MapColumns = 25;
// A correction table's and a rpm-correction cell's value of no correction.
constexpr char NoRpmCorrection = 100;
// The switch type of the digital panel, and a controller hardware that
// drives it.
constexpr int SwitchTypeAddress = 112;
constexpr char DigitalPanelSwitch = 3;
constexpr char DigitalPanelHardware = 20;

using TNode = std::pair<int, int>;

// The multiplier a tuned LPG engine ends with: a little more gas at short
// injection times, a little less at long ones; the last node is node 15.
constexpr TNode MultiplierCurve[] = { { 0, 116 }, { 25, 112 }, { 60, 106 }, { 110, 101 } };
constexpr TNode MultiplierEnd{ 200, 97 };
// The gas pressure, reducer temperature and gas temperature corrections:
// more gas while pressure or temperatures are low, less when they are high.
constexpr TNode PressureCurve[] = { { 60, 132 }, { 100, 129 }, { 120, 128 }, { 160, 125 } };
constexpr TNode ReducerCurve[] = { { 138, 134 }, { 168, 130 }, { 198, 128 }, { 218, 127 } };
constexpr TNode GasCurve[] = { { 128, 133 }, { 148, 130 }, { 168, 128 }, { 188, 126 } };

void PutNodes(QByteArray& Settings, int Base, std::span<const TNode> Nodes)
{
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        Settings[Base + 2 * static_cast<int>(i)] = static_cast<char>(Nodes[i].first);
        Settings[Base + 2 * static_cast<int>(i) + 1] = static_cast<char>(Nodes[i].second);
    }
}

// The model's factory settings and the limits that go with them, with the
// installation's own choices on top.
void PutSettings(SimMemory& Memory)
{
    QByteArray settings = Memory.Page(aSettings, 0);
    settings.fill('\0');
    QByteArray limits(4 * 256, '\0');
    for (const SettingsTable::TRow& row : SettingsTable::Rows())
        for (int address = row.First; address <= row.Last && address < settings.size(); ++address) {
            settings[address] = static_cast<char>(row.Default);
            char* entry = limits.data() + address * SettingsTable::LimitsEntry;
            entry[SettingsTable::LimitDefault] = static_cast<char>(row.Default);
            entry[SettingsTable::LimitFlags] = static_cast<char>(row.Flags);
            entry[SettingsTable::LimitMinimum] = static_cast<char>(row.Minimum);
            entry[SettingsTable::LimitMaximum] = static_cast<char>(row.Maximum);
        }
    // The injector type's high byte, the bias included.
    for (const SettingsTable::TRow& row : SettingsTable::Rows())
        if (row.First == SettingsTable::InjectorTypeAddress)
            settings[row.First + 1] = static_cast<char>(row.Default >> 8);

    settings[CylinderCountAddress] = Cylinders;
    settings[CylinderFlagsAddress] = 0;
    settings[NozzleAddress] = 20; // 2.0 mm
    settings[AdaptationFlagsAddress] = Calibrated;
    PutNodes(settings, MultiplierNodes, MultiplierCurve);
    PutNodes(settings, MultiplierNodes + 2 * LastMultiplierNode, std::span(&MultiplierEnd, 1));
    PutNodes(settings, CorrectionCurve::Base(0), PressureCurve);
    PutNodes(settings, CorrectionCurve::Base(1), ReducerCurve);
    PutNodes(settings, CorrectionCurve::Base(2), GasCurve);
    Memory.SetPage(aSettings, 0, settings);

    for (int page = 0; page < 4; ++page) {
        const QByteArray shape = Memory.Page(aLimits, page);
        Memory.SetPage(aLimits, page, limits.mid(page * shape.size(), shape.size()));
    }

    // The correction tables the controller expanded from the curves.
    const auto* image = reinterpret_cast<const std::uint8_t*>(settings.constData());
    for (int page = 0; page < 6; ++page) {
        QByteArray table(Memory.Page(aCorrectionTables, page).size(), char(CorrectionCurve::NoCorrection));
        if (const int base = CorrectionCurve::Base(page); base != 0 && table.size() >= 256)
            CorrectionCurve::Expand(image, base, reinterpret_cast<std::uint8_t*>(table.data()));
        Memory.SetPage(aCorrectionTables, page, table);
    }

    // The multiplier table: the curve's straight lines, the end carried on.
    QByteArray multiplier = Memory.Page(aMultiplier, 0);
    std::vector<TNode> nodes(std::begin(MultiplierCurve), std::end(MultiplierCurve));
    nodes.push_back(MultiplierEnd);
    for (int k = 0; k < multiplier.size(); ++k) {
        auto next = std::find_if(nodes.begin(), nodes.end(), [&](const TNode& n) { return n.first >= k; });
        const int value = next == nodes.end() ? MultiplierEnd.second
            : next == nodes.begin()
            ? next->second
            : CorrectionCurve::LineEntry(std::prev(next)->first, std::prev(next)->second, next->first, next->second, k);
        multiplier[k] = static_cast<char>(value);
    }
    Memory.SetPage(aMultiplier, 0, multiplier);
}

// The petrol map a driven engine has learned: the cells of the loads met at
// each speed, the injection time growing with the load; the gas map close to
// it, as a tuned multiplier leaves it.
void PutMaps(SimMemory& Memory)
{
    QByteArray petrol(Memory.Page(aPetrolMap, 0).size(), '\0');
    QByteArray gas = petrol;
    QByteArray bank(Memory.Page(aBank1Correction, 0).size(), NoRpmCorrection);
    for (int at = 0; at < petrol.size(); ++at) {
        const int row = at / MapRowWidth, column = at % MapRowWidth;
        if (column >= MapColumns)
            continue;
        // Richer at low speed, a touch leaner at high, within three per cent.
        bank[at] = static_cast<char>(NoRpmCorrection + std::clamp(4 - row, -2, 3));
        if (row < 1 || row > 13 || column < 1 + row / 3 || column > std::min(MapColumns - 1, 5 + row + row / 2))
            continue;
        const int time = 6 + 9 * column + row / 3;
        petrol[at] = static_cast<char>(time);
        gas[at] = static_cast<char>(time + (row * 3 + column) % 5 - 2);
    }
    Memory.SetPage(aPetrolMap, 0, petrol);
    Memory.SetPage(aGasMap, 0, gas);
    Memory.SetPage(aBank1Correction, 0, bank);
    Memory.SetPage(aBank2Correction, 0, bank);
    // The OBD maps are learned on the road later.
    for (int page = 0; page < 4; ++page)
        Memory.SetPage(aObdMaps, page, QByteArray(Memory.Page(aObdMaps, page).size(), '\0'));
    for (int page : { 6, 7 })
        Memory.SetPage(aCorrectionTables, page, QByteArray(Memory.Page(aCorrectionTables, page).size(), '\0'));
}

// One frame the controller kept when it went back to petrol: why, when (gas
// hours, minutes, seconds), speed, pressures, lambdas, temperatures, load and
// the four cylinders' petrol and gas times.
QByteArray FreezeFrame(int Reason, int Hours, int Rpm, double Manifold, double Gas, int Load)
{
    QByteArray frame(64, '\0');
    frame[0] = static_cast<char>(Reason);
    frame[2] = static_cast<char>(Hours >> 8);
    frame[3] = static_cast<char>(Hours & 0xFF);
    frame[4] = 17;
    frame[5] = 42;
    frame[6] = static_cast<char>((Rpm / 10) >> 8);
    frame[7] = static_cast<char>((Rpm / 10) & 0xFF);
    frame[8] = static_cast<char>(std::lround(Manifold * 100));
    frame[9] = static_cast<char>(std::lround(Gas * 100));
    frame[10] = static_cast<char>(std::lround(0.62 / 0.005));
    frame[12] = static_cast<char>(72 + 128);
    frame[13] = static_cast<char>(31 + 128);
    frame[14] = static_cast<char>(Load);
    for (int k = 0; k < 4; ++k) {
        const int petrol = std::lround((4.2 + 0.05 * k) / SimEngine::PetrolUnit);
        const int gas = std::lround(5.1 / SimEngine::GasUnit);
        frame[32 + 4 * k] = static_cast<char>(petrol & 0xFF);
        frame[33 + 4 * k] = static_cast<char>(petrol >> 8);
        frame[34 + 4 * k] = static_cast<char>(gas & 0xFF);
        frame[35 + 4 * k] = static_cast<char>(gas >> 8);
    }
    return frame;
}

// The gas pressure fell twice on the motorway; the rest of the area is empty.
void PutFreezeFrames(SimMemory& Memory)
{
    QByteArray first = FreezeFrame(11, 312, 3150, 0.78, 0.62, 64) + FreezeFrame(9, 340, 2480, 0.55, 0.71, 41);
    first += QByteArray(Memory.Page(aFreezeFrames, 0).size() - first.size(), char(0xFF));
    Memory.SetPage(aFreezeFrames, 0, first);
    for (int page = 1; page < 8; ++page)
        Memory.SetPage(aFreezeFrames, page, QByteArray(Memory.Page(aFreezeFrames, page).size(), char(0xFF)));
}

void PutVehicle(SimMemory& Memory)
{
    const QStringList fields{ QString::fromLatin1(Vin), QString::fromLatin1(Make), QString::fromLatin1(Model),
        QStringLiteral("BSE"), QStringLiteral("102"), QStringLiteral("1595"), QStringLiteral("2008"),
        QStringLiteral("186400"), QString(), QString() };
    QByteArray block = "$\x01" + CodePage1251::Encode(fields.join(QChar(13)));
    block.resize(Memory.Page(aVehicle, 0).size(), '\0');
    Memory.SetPage(aVehicle, 0, block);
}

// The installation's day, a later settings change and a visit that cleared
// the errors, all from one workshop's PC.
void PutHistory(SimMemory& Memory)
{
    TZapisZmiany::TPcId workshop{};
    for (std::size_t i = 0; i < workshop.size(); ++i)
        workshop[i] = static_cast<std::uint8_t>(0x3C + 11 * i);
    const std::pair<QDate, std::uint8_t> days[] = {
        { QDate(2024, 4, 2), 1u << 1 | 1u << 5 | 1u << 6 },
        { QDate(2024, 4, 9), 1u << 1 },
        { QDate(2025, 3, 20), 1u << 1 | 1u << 2 },
    };
    QByteArray area(Memory.Page(aHistory, 0).size(), '\0');
    for (std::size_t slot = 0; slot < std::size(days); ++slot) {
        const TZapisZmiany record = TZapisZmiany::Make(days[slot].first, days[slot].second, workshop);
        area.replace(static_cast<qsizetype>(slot * TZapisZmiany::Size), TZapisZmiany::Size,
            QByteArray(reinterpret_cast<const char*>(record.Bytes.data()), TZapisZmiany::Size));
    }
    Memory.SetPage(aHistory, 0, area);
}

// None active; warnings of low supply voltage, low gas pressure and a missing
// engine speed (a stalled start) counted a few times each.
void PutErrors(SimMemory& Memory)
{
    constexpr int Codes = 32;
    QByteArray reply(3 + Codes / 8 + 1 + Codes, '\0');
    reply[2] = Codes / 8;
    reply[3 + Codes / 8] = Codes;
    char* counts = reply.data() + 4 + Codes / 8;
    counts[4] = 5;
    counts[6] = 4;
    counts[12] = 7;
    Memory.ErrorReply = reply;
}

} // namespace

void Install(SimMemory& Memory)
{
    PutSettings(Memory);
    PutMaps(Memory);
    PutVehicle(Memory);
    PutFreezeFrames(Memory);
    PutHistory(Memory);
    PutErrors(Memory);
}

void Install(SimController& Controller)
{
    Install(Controller.Memory());
    // The injection times' units, as the simulated engine sends them.
    QByteArray identification = Controller.Identification();
    identification[TIdentyfikacjaSterownika::PetrolTimeFactor]
        = static_cast<char>(std::lround(SimEngine::PetrolUnit * 1000));
    identification[TIdentyfikacjaSterownika::GasTimeFactor] = static_cast<char>(std::lround(SimEngine::GasUnit * 1000));
    Controller.SetIdentification(identification);
}

void FitDigitalPanel(SimController& Controller)
{
    QByteArray identification = Controller.Identification();
    identification[TIdentyfikacjaSterownika::HardwareKind] = DigitalPanelHardware;
    Controller.SetIdentification(identification);
    QByteArray settings = Controller.Memory().Page(aSettings, 0);
    settings[SwitchTypeAddress] = DigitalPanelSwitch;
    Controller.Memory().SetPage(aSettings, 0, settings);
}

void Equip(SimObdModule& Obd)
{
    // Load, coolant, short and long fuel trims, manifold pressure, engine
    // speed (a quarter rpm a unit), road speed, intake air, throttle and the
    // module's supply voltage, as a warm engine idles.
    const std::pair<std::uint8_t, QByteArray> pids[] = {
        { 0x04, QByteArray("\x33", 1) },
        { 0x05, QByteArray("\x7B", 1) },
        { 0x06, QByteArray("\x81", 1) },
        { 0x07, QByteArray("\x84", 1) },
        { 0x0B, QByteArray("\x23", 1) },
        { 0x0C, QByteArray("\x0C\x80", 2) },
        { 0x0D, QByteArray(1, '\0') },
        { 0x0F, QByteArray("\x41", 1) },
        { 0x11, QByteArray("\x21", 1) },
        { 0x42, QByteArray("\x38\x40", 2) },
    };
    for (const auto& [pid, value] : pids)
        Obd.SetPid(pid, value);
    Obd.StoredCodes = { QString::fromLatin1(StoredCode) };
    // Connected to the vehicle, it says so after every live frame.
    Obd.Streams = true;
}

void FitOwnObd(SimController& Controller, SimEngine& Engine, SimObdModule& Obd)
{
    Equip(Obd);
    Obd.Streams = false;
    Engine.Obd = &Obd;
    Controller.AddObdSide(&Obd);
}

} // namespace SimCar
