// The model's firmware-upload state, vehicle information, freeze frames,
// counters, OBD-module texts, unit services, injector catalogue and the
// sending side of the switch-panel link, with requests left in the queue of
// a link on a pseudo-terminal (it holds its first write until the event loop
// runs).
#include "controller/ByteRuns.h"
#include "controller/InjectorCatalogue.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "tests/controller/ModelOnQuietLine.h"
#include "tests/support/FirmImageBuilder.h"

#include <cstring>
#include <map>

namespace {

// Calls on the model leave their packets in Link's send queue, where the tests count and decode
// them. Time and random numbers come from the fixture, so the outcome does not depend on how fast
// the machine runs.
class PanelModel : public ModelOnQuietLine {
protected:
    void SetUp() override
    {
        ModelOnQuietLine::SetUp();
        // The model reads the fixture's Clock, so a test passes a rate limit by adding to it
        // instead of waiting.
        Model.TickCount = [this] { return Clock; };
        Model.SwitchPanel().RandomNumber = [] { return 41u; };
    }

    // A controller that drives a digital switch panel (hardware code 20,
    // switch type 3), with pass-through limits of 80 bytes.
    void IdentifyPanelController()
    {
        // The block must be changed before Identify, since the model takes the controller's
        // properties from what it is handed there.
        QByteArray block = Identification();
        block[1] = 30;
        block[44] = 20;
        Identify(block);
        // Each setting has four bytes in Limits. Setting 112 therefore starts at byte 448, and the
        // two bytes written here form the word 3, low byte first.
        Model.Limits[112 * 4] = 3;
        Model.Limits[112 * 4 + 1] = 0;
        // Drops the requests that identification may have queued, so later counts include only the
        // test's own packets.
        Link.GetTxQue().clear();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on without a panel.
        ASSERT_TRUE(Model.Switch().HasDigitalPanel());
    }
    // The protocol-2 packets queued, data decoded.
    std::vector<QByteArray> PanelPackets()
    {
        std::vector<QByteArray> packets;
        for (const TTxQueItem& item : Link.GetTxQue()) {
            // Requests to the controller itself are skipped. Only packets flagged as device
            // packets have the header that is used below.
            if (!(item.UserData & TSterownik::udDevicePacket))
                continue;
            // A passed-through packet sits inside another one, whose first 10 bytes are cut off
            // here.
            QByteArray packet = item.Packet.mid(item.UserData & TSterownik::udPassThrough ? 10 : 0);
            // RetrieveData decodes in place. data() gives this packet its own bytes first, so the
            // queued item stays encoded and the queue can be examined again.
            reinterpret_cast<MorvPacketHeader2_t_*>(packet.data())->RetrieveData();
            packets.push_back(packet);
        }
        return packets;
    }
    static uint8_t Message(const QByteArray& packet) { return static_cast<uint8_t>(packet[1]); }

    std::uint64_t Clock = 1000000;
};

// The parser gets a bare pointer without a length, so each block must be exactly 256 bytes, cut or
// filled up with zeros.
QByteArray Block(const QByteArray& text)
{
    QByteArray block = text.left(256);
    block.resize(256, '\0');
    return block;
}

TEST(VehicleInfo, BlocksParseByTheirLayout)
{
    // One record serves all the layouts in turn, so a field that a later parse failed to clear
    // would show up.
    TInformacjeSamochod record;
    // A leading $ and a format byte announce the current layout, with fields separated by carriage
    // returns. The escape \x01 ends before the V because V is not a hexadecimal digit.
    const QByteArray current = Block("$\x01VIN1\rSkoda\rOctavia\rBSE\r75\r1595\r2004\r212000\rTomasetto\rAT09");
    TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const uint8_t*>(current.constData()));
    EXPECT_EQ(record.Format, 1);
    EXPECT_EQ(record.Vin, "VIN1");
    EXPECT_EQ(record.Model, "Octavia");
    EXPECT_EQ(record.EnginePower, 75);
    EXPECT_EQ(record.Displacement, 1595);
    EXPECT_EQ(record.Mileage, 212000);
    EXPECT_EQ(record.ReducerMaker, "Tomasetto");
    EXPECT_EQ(record.ReducerModel, "AT09");

    // Without the $ the format is 0 and the order differs: displacement comes before power, and
    // the mileage is last, after the reducer model. There is no field for the reducer's maker.
    const QByteArray old = Block("VIN2\rFiat\rPunto\rX\r1242\r44\r1999\rAT\r123456");
    TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const uint8_t*>(old.constData()));
    EXPECT_EQ(record.Format, 0);
    EXPECT_EQ(record.Displacement, 1242);
    EXPECT_EQ(record.EnginePower, 44);
    EXPECT_EQ(record.ReducerModel, "AT");
    EXPECT_EQ(record.Mileage, 123456);
    EXPECT_TRUE(record.ReducerMaker.isEmpty());

    // Zeros alone and separators alone both mean an empty record, equal to a newly made one.
    for (const QByteArray& empty : { Block({}), QByteArray(256, '\r') }) {
        TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const uint8_t*>(empty.constData()));
        EXPECT_EQ(record, TInformacjeSamochod());
    }
    // The number of an unknown format is kept, but its fields are not read, since their order is
    // not known.
    const QByteArray unknown = Block("$\x07VIN\rMake");
    TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const uint8_t*>(unknown.constData()));
    EXPECT_EQ(record.Format, 7);
    EXPECT_TRUE(record.Vin.isEmpty());
}

TEST_F(PanelModel, VehicleInfoIsWrittenOnlyWhenPollingAndCutAt253Characters)
{
    const QByteArray current = Block("$\x01VIN1\rSkoda\rOctavia\rBSE\r75\r1595\r2004\r212000\rTomasetto\rAT09");
    // Block and record are brought into step first, so the write further down has to reproduce the
    // block byte for byte.
    std::memcpy(Model.VehicleBlock.data(), current.constData(), 256);
    Model.Vehicle().ParseVehicleInfo();
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    EXPECT_TRUE(Link.GetTxQue().empty()) << "not connected and polling";

    // Identification and stage 10 together open the gate for a user's write. The same call before
    // this queued nothing.
    Identify(Identification());
    Model.SetConnectStage(10);
    Link.GetTxQue().clear();
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    // Stops on an empty or longer queue, so the comparison below refers to exactly one write.
    ASSERT_EQ(Link.GetTxQue().size(), 1u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.VehicleBlock.data()), 256), current);

    // 300 characters in the last field run past the block. Two bytes go to the $ and the format,
    // and 253 characters fill places 2 to 254, so that byte 255 stays 0 and ends the text.
    Model.Vehicle().VehicleInfo.ReducerModel = QString(300, 'x');
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.VehicleBlock[254], 'x');
    EXPECT_EQ(Model.VehicleBlock[255], 0);
}

TEST_F(PanelModel, VehicleTextsGoInTheCodePageOfTheProgramsLanguages)
{
    Identify(Identification());
    Model.SetConnectStage(10);
    Model.Vehicle().VehicleInfo = TInformacjeSamochod();
    Model.Vehicle().VehicleInfo.Make = QStringLiteral("Лада");
    Model.Vehicle().VehicleInfo.Model = QStringLiteral("Калина");
    Model.Vehicle().WriteVehicleInfo(TWriteName(QStringLiteral("edit")));
    // Starts behind the $ and the format byte. The VIN is empty, so a separator comes first. One
    // byte for each letter gives 1 + 4 + 1 + 6 + 1 = 13; in UTF-8 the letters alone would take 20.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Model.VehicleBlock.data()) + 2, 13),
        QByteArray("\r\xCB\xE0\xE4\xE0\r\xCA\xE0\xEB\xE8\xED\xE0\r"));
    // Parsing the written block must use the same code page, or the names would come back as other
    // letters.
    Model.Vehicle().ParseVehicleInfo();
    EXPECT_EQ(Model.Vehicle().VehicleInfo.Make, QStringLiteral("Лада"));
    EXPECT_EQ(Model.Vehicle().VehicleInfo.Model, QStringLiteral("Калина"));

    // Lets a text be tested before it is written. Cyrillic letters, digits and blanks fit, and a
    // single letter without a code is enough for a refusal.
    EXPECT_TRUE(TVehicleRecord::CanStoreVehicleText(QStringLiteral("Ёлка 2108")));
    EXPECT_FALSE(TVehicleRecord::CanStoreVehicleText(QStringLiteral("Škoda"))) << "no such letter in the code page";
}

TEST_F(PanelModel, FreezeFramesSkipEmptySlots)
{
    // A slot whose 64 bytes are all 0xFF is empty, so this area holds no frame.
    Model.FreezeFrameArea.fill(0xFF);
    Model.Vehicle().RebuildFreezeFrameList();
    EXPECT_TRUE(Model.Vehicle().FreezeFrames.empty());
    // One byte other than 0xFF is enough to make a slot used, be it the first (slot 1) or the last
    // (slot 3). Slots 0 and 2 stay empty, and the list closes up, so slot 3 becomes entry 1.
    Model.FreezeFrameArea[64] = 1;
    Model.FreezeFrameArea[192 + 63] = 3;
    Model.Vehicle().RebuildFreezeFrameList();
    ASSERT_EQ(Model.Vehicle().FreezeFrames.size(), 2u);
    EXPECT_EQ(Model.Vehicle().FreezeFrames[0].Bytes[0], 1);
    EXPECT_EQ(Model.Vehicle().FreezeFrames[1].Bytes[63], 3);

    // The request fills the local area with 0xFF at once, so frames from the last reading cannot
    // be taken for new ones.
    EXPECT_TRUE(Model.Vehicle().RequestFreezeFrames());
    EXPECT_TRUE(ByteRuns::IsFilledWith(Model.FreezeFrameArea.data(), 256, 0xFF));
}

TEST_F(PanelModel, OperatingTimeAndServiceInterval)
{
    // The hours have their high byte first, followed by minutes and seconds: 256 * 3600 + 30 * 60
    // + 15 = 923415.
    const uint8_t counter[] = { 0x01, 0x00, 30, 15 };
    std::memcpy(Model.ActiveBlock.Data() + 62, counter, 4);
    EXPECT_EQ(Model.OperatingSeconds(), 923415);
    EXPECT_TRUE(Model.IsServiceDue()) << "an interval of 0 hours is due at once";
    // The interval has its low byte first, unlike the counter: 08 01 is 264 hours. That is 950400
    // seconds, which leaves 26985 until the service.
    Model.Settings[121] = 0x08;
    Model.Settings[122] = 0x01;
    EXPECT_EQ(Model.ServiceIntervalSeconds(), 264 * 3600);
    EXPECT_EQ(Model.SecondsToService(), 264 * 3600 - 923415);
    EXPECT_FALSE(Model.IsServiceDue());
    EXPECT_FALSE(Model.IsServiceReminderOn());
}

TEST(ModelTexts, DriverVersionsAndByteRanges)
{
    // The version is read from the hexadecimal digits, two for each part: 02, 12 and 00, with the
    // leading zero dropped only in the first.
    EXPECT_EQ(TSterownik::DriverVersionText(0x00021200), "2.12.00");
    EXPECT_EQ(TSterownik::RecommendedDriverVersionText(), "2.08.14");
    const uint8_t bytes[] = { 7, 7, 7, 2 };
    // The run counts equal bytes from the start and ends at the first other one, so it is 3 here.
    // A byte that is not found gives -1, since 0 is a valid place.
    EXPECT_EQ(ByteRuns::LeadingRunLength(bytes, 4, 7), 3u);
    EXPECT_EQ(ByteRuns::IndexOfByte(bytes, 4, 2), 3);
    EXPECT_EQ(ByteRuns::IndexOfByte(bytes, 4, 9), -1);
    EXPECT_FALSE(ByteRuns::IsFilledWith(bytes, 4, 7));
}

TEST(ModelUnits, ConversionsAndUnitSystem)
{
    EXPECT_DOUBLE_EQ(TSterownik::CelsiusToFahrenheit(-40), -40);
    EXPECT_DOUBLE_EQ(TSterownik::FahrenheitToCelsius(212), 100);
    EXPECT_DOUBLE_EQ(TSterownik::BarToPsi(1), 14.503773779685869);
    // A looser bound than for the other way round, so a conversion there and back need not give
    // exactly the same number.
    EXPECT_NEAR(TSterownik::PsiToBar(14.503773779685869), 1.0, 1e-4);
    struct Case {
        int Unit, System, Expected;
    };
    // 2 and 27 are one pair of units, 4 and 26 another. System 1 picks the second of a pair,
    // systems 0 and 3 the first. Unit 5 has no partner here and comes back unchanged.
    for (const Case& c : { Case{ 27, 0, 2 }, Case{ 2, 1, 27 }, Case{ 5, 1, 5 }, Case{ 4, 1, 26 }, Case{ 26, 3, 4 } })
        EXPECT_EQ(TSterownik::UnitForUnitSystem(c.Unit, c.System), c.Expected) << c.Unit << " " << c.System;
}

TEST_F(PanelModel, ObdModuleTextsAndScannerRing)
{
    // With 1 in byte 0 the version text has only two parts, and byte 52 is cleared, so its 33
    // cannot appear as a build number.
    Model.Obd().Module().Identity[0] = 1;
    Model.Obd().Module().Identity[11] = 2;
    Model.Obd().Module().Identity[12] = 7;
    Model.Obd().Module().Identity[49] = 9;
    Model.Obd().Module().Identity[52] = 33;
    Model.Obd().Module().UpdateTexts();
    EXPECT_EQ(Model.Obd().Module().Version, "2.7");
    EXPECT_EQ(Model.Obd().Module().BootByte(), 9);
    EXPECT_EQ(Model.Obd().Module().Identity[52], 0);

    // With 0 in byte 0 the full text is built: build 33, version 2.7.33 and the date, whose month
    // and day are padded to two digits.
    Model.Obd().Module().Identity[0] = 0;
    Model.Obd().Module().Identity[52] = 33;
    Model.Obd().Module().Identity[54] = 21;
    Model.Obd().Module().Identity[55] = 3;
    Model.Obd().Module().Identity[56] = 9;
    // Copies five characters without an end mark, so the name ends at the zero that follows in the
    // block.
    std::memcpy(Model.Obd().Module().Identity.data() + 17, "OBD-X", 5);
    Model.Obd().Module().UpdateTexts();
    EXPECT_EQ(Model.Obd().Module().Version, "33 (2.7.33, 2021-03-09)");
    EXPECT_EQ(Model.Obd().Module().Name, "OBD-X");

    // Longer than a slot of 128 bytes, so each frame is cut to one slot. 1799 slots reach 1799 *
    // 128 = 230272, the start of the last one.
    QByteArray frame(200, '\x11');
    for (int i = 0; i < 1799; ++i)
        Model.Obd().Module().AppendScannerRecord(reinterpret_cast<const uint8_t*>(frame.constData()), 200);
    EXPECT_EQ(Model.Obd().Module().ScannerPosition(), 230272u);
    const QByteArray shortFrame(20, '\x22');
    // Fills the last slot, after which the position goes back to 0 instead of 230400.
    Model.Obd().Module().AppendScannerRecord(reinterpret_cast<const uint8_t*>(shortFrame.constData()), 20);
    EXPECT_EQ(Model.Obd().Module().ScannerPosition(), 0u);
    // Looks at the slot just written. Its first byte is 0x80 and not the frame's 0x22, while the
    // frame's other bytes keep their places.
    const uint8_t* last = Model.Obd().Module().ScannerRing.data() + 230272;
    EXPECT_EQ(last[0], 0x80);
    EXPECT_EQ(last[19], 0x22);
    EXPECT_EQ(last[20], 0) << "a short frame leaves the rest of its slot as it was";
}

TEST(InjectorCatalogue, TableByFirmwareDateAndHardware)
{
    // Stamp begins with year, month and day. The cases vary one input at a time: 12-8-21 gives
    // table 9 or 8 by hardware, and 12-1-1 on hardware 10 gives 4 or 6 by flags. A stamp of zeros
    // on hardware 120 gives table 18, just as the late date does on hardware 10.
    struct Case {
        std::array<uint8_t, 6> Stamp;
        int Hardware;
        uint8_t Flags;
        int Table;
    };
    // clang-format off
    const Case cases[] = {
        { { 0, 0, 0, 0, 0, 0 }, 120, 0, 18 },
        { { 15, 5, 1, 0, 0, 0 }, 120, 0, 15 },
        { { 16, 2, 1, 0, 0, 0 }, 120, 0, 17 },
        { { 12, 8, 21, 0, 0, 0 }, 41, 0, 9 },
        { { 12, 8, 21, 0, 0, 0 }, 45, 0, 8 },
        { { 11, 12, 22, 0, 0, 0 }, 35, 0, 7 },
        { { 11, 7, 13, 0, 0, 0 }, 10, 0, 0 },
        { { 20, 10, 8, 0, 0, 0 }, 10, 0, 18 },
        { { 19, 4, 1, 0, 0, 0 }, 10, 0x90, 12 },
        { { 12, 1, 1, 0, 0, 0 }, 10, 0x90, 4 },
        { { 12, 1, 1, 0, 0, 0 }, 10, 0xA0, 6 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(InjectorCatalogue::SelectTable(c.Stamp.data(), c.Hardware, c.Flags), c.Table)
            << int(c.Stamp[0]) << "-" << int(c.Stamp[1]) << "-" << int(c.Stamp[2]) << " hw " << c.Hardware;
}

// What a code shows in the setting's editor: its own text, then its variants.
QStringList ShownByCode(const InjectorCatalogue::TTable& Table)
{
    std::vector<TTextEnumListItem> list;
    // The upper limit comes before the lower one, so this asks for codes 0 to 26.
    InjectorCatalogue::BuildList(list, Table, 26, 0);
    QStringList shown;
    for (const TTextEnumListItem& item : list)
        if (item.SubIndex == 0)
            shown << item.Text;
        else
            shown.back() += QStringLiteral(" | ") + item.Text;
    return shown;
}

TEST(InjectorCatalogue, NewestAndOldestTablesShowTheirCodes)
{
    // The place in the list is the code, from 0 to 26. A line that starts with the separator is a
    // code without a text of its own, offering only variants. An empty line has neither.
    const QStringList newest = {
        "",
        "",
        "PELM Jet 1 | PELM Jet 1 2Ω | PELM Jet 1 3Ω",
        "PELM Jet 2 | PELM Jet 2 2Ω | PELM Jet 2 1Ω",
        " | PELM Jet 1 3Ω | Valtek 3Ω",
        " | PELM Jet 1 2Ω | Valtek 2Ω | PELM Jet 2 2Ω",
        " | PELM Jet 2 1Ω | Valtek 1Ω",
        " | PELM Jet T34 | Valtek T34",
        "PlaniJet",
        "MagicJet",
        "",
        "Matrix",
        "Med RGI (Landi Renzo)",
        "Dymco",
        "OMVL REG",
        "Hana / VUSK Rail 4 | Hana H2001 1.9Ω (Gold) | Hana H2001 1.3Ω (Blue) | Hana H2002 1.9Ω (Gold) | "
        "Hana H2002 1.3Ω (Blue) | VUSK Rail 4 | VUSK Rail 4 Sport | Romano",
        "Hana H2000 3Ω",
        " | Hana H2100 (Red)",
        "Keihin",
        "",
        "Stefanelli",
        "Lovato 2.9Ω",
        "BRC 1.8Ω",
        "Rail 2Ω",
        "Poliauto JET 15",
        "Tomasetto ACHILLE",
        "AEB INJ R4S",
    };
    EXPECT_EQ(ShownByCode(InjectorCatalogue::Table(InjectorCatalogue::NewestTable)), newest);

    // The same type can have another code here: what the newest table keeps under 8 is found under
    // 17. A code therefore means something only together with its table.
    const QStringList oldest = {
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "PELM Jet 1",
        "PELM Jet 2",
        "VUSK Rail 4",
        " | PELM Jet 1 3Ω | Valtek 3Ω",
        " | PELM Jet 1 2Ω | Valtek 2Ω | PELM Jet 2 2Ω",
        " | PELM Jet 2 1Ω | Valtek 1Ω",
        " | PELM Jet T34 | Valtek T34",
        "PlaniJet",
        "MagicJet",
        "Koltec",
        "Matrix",
        "Med RGI (Landi Renzo)",
        "Dymco",
        "OMVL REG",
        " | Hana H2001 1.9Ω (Gold) | Hana H2001 1.3Ω (Blue) | Hana H2002 1.9Ω (Gold) | Hana H2002 1.3Ω (Blue)",
        "Hana H2000 3Ω",
        " | Hana H2100 (Red)",
    };
    EXPECT_EQ(ShownByCode(InjectorCatalogue::Table(0)), oldest);
    // Codes 10 to 12 show just one text each, yet must have a group attached.
    for (int code : { 10, 11, 12 })
        EXPECT_NE(InjectorCatalogue::Table(0)[code].Group, nullptr) << code;
    for (int code : { 2, 3 })
        EXPECT_TRUE(InjectorCatalogue::Table(InjectorCatalogue::NewestTable)[code].Group->Flag) << code;
}

TEST(InjectorCatalogue, ListsFollowTheLimitsAndMergeAlternatives)
{
    const InjectorCatalogue::TTable& newest = InjectorCatalogue::Table(InjectorCatalogue::NewestTable);
    std::vector<TTextEnumListItem> list;
    // Both limits lie above the last code and are brought back to 26, which leaves one entry
    // instead of none.
    InjectorCatalogue::BuildList(list, newest, 40, 30);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Code, 26);
    // An upper limit below the lower one gives an empty list, and the entry left from the call
    // before is gone.
    InjectorCatalogue::BuildList(list, newest, 3, 5);
    EXPECT_TRUE(list.empty());

    // A code without a type still gets its entry, so a controller set to it has something to show.
    InjectorCatalogue::BuildList(list, newest, 0, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].Text.isEmpty()) << "a code without a type";

    // One mergeable set of four alternatives is labelled by their common make.
    static constexpr InjectorCatalogue::TDescriptor merged{ true };
    // The objects are static because the tables below hold their addresses, and a constexpr
    // pointer may refer only to static storage.
    static constexpr InjectorCatalogue::TType a{ "Hana H2001 1.9Ω (Gold)", &merged },
        b{ "Hana H2001 1.3Ω (Blue)", &merged }, c{ "Hana H2002 1.9Ω (Gold)", &merged },
        d{ "Hana H2002 1.3Ω (Blue)", &merged };
    // The null pointer at the end closes the set, which is passed on without a length.
    static constexpr const InjectorCatalogue::TType* set[] = { &a, &b, &c, &d, nullptr };
    static constexpr InjectorCatalogue::TType own{ "Hana set", &merged };
    // The same set twice, once under a name of its own and once without, closed by an empty pair.
    static constexpr InjectorCatalogue::TVariant pairs[] = { { &own, set }, { nullptr, set }, {} };
    InjectorCatalogue::TTable table{};
    table[3] = { nullptr, pairs, nullptr };
    InjectorCatalogue::BuildList(list, table, 3, 3);
    // One entry for the code and nine below it. The Count of the first is that 9, and SubIndex
    // runs on through both variants up to 9.
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].Text, "Hana set / Hana") << "two merged pairs label the code";
    EXPECT_EQ(list[0].Count, 9);
    EXPECT_EQ(list[1].Text, "Hana set") << "a named variant keeps its name";
    EXPECT_EQ(list[1].Count, 4);
    EXPECT_EQ(list[9].SubIndex, 9);
}

TEST_F(PanelModel, InjectorListFollowsTheControllersLimits)
{
    // Bytes 2 and 3 of setting 9 are its lowest and highest value, so the list covers codes 1 to
    // 26.
    Model.Limits[9 * 4 + 2] = 1;
    Model.Limits[9 * 4 + 3] = 26;
    Model.BuildInjectorLists();
    ASSERT_FALSE(Model.InjectorTypes.empty());
    EXPECT_TRUE(Model.InjectorTypes.front().Text.startsWith("PELM")) << "featured models come first";
    // The featured models change the order of the list, so codes are counted by their own entries,
    // those with subindex 0, and not by position.
    int codes = 0;
    for (const auto& item : Model.InjectorTypes)
        codes += item.SubIndex == 0;
    EXPECT_EQ(codes, 26);
}

TEST_F(PanelModel, AnOldControllerWithCodes10To26GetsEveryCodeWithText)
{
    // The list now depends on the date in the identification, so all three parts must be set
    // before BuildInjectorLists.
    Model.ActiveBlock[TIdentyfikacjaSterownika::BuildStamp] = 11; // 2011-03-01: the oldest table
    Model.ActiveBlock[TIdentyfikacjaSterownika::BuildStamp + 1] = 3;
    Model.ActiveBlock[TIdentyfikacjaSterownika::BuildStamp + 2] = 1;
    Model.Limits[9 * 4 + 2] = 10;
    Model.Limits[9 * 4 + 3] = 26;
    Model.BuildInjectorLists();
    // Joins all texts of a code, because several codes have an empty text of their own and show
    // only variants. The map also makes the order of the list irrelevant.
    std::map<int, QString> shown;
    for (const auto& item : Model.InjectorTypes)
        shown[item.Code] += item.Text;
    // Codes 10 to 26 inclusive are 17, each present even if the table gave it no text of its own.
    ASSERT_EQ(shown.size(), 17u);
    for (const auto& [code, text] : shown)
        EXPECT_FALSE(text.isEmpty()) << "code " << code;
    EXPECT_TRUE(shown[17].startsWith("PlaniJet"));
    EXPECT_TRUE(shown[25].startsWith("Hana H2000"));
}

TEST_F(PanelModel, SwitchPanelUploadStartChecksTheImage)
{
    IdentifyPanelController();
    // The upload takes its block size from the panel's information, and 64 is what BlockSize
    // returns below.
    Model.SwitchPanel().Info[49] = 64;
    Model.SwitchPanel().Info[51] = 64;
    // 59 bytes before the payload and 16 after it make 75, so this image has room for no payload
    // byte.
    QByteArray exact = FirmImageBuilder::SwitchImage(75);
    EXPECT_FALSE(Model.Upload().Start(exact, 4)) << "no payload";
    // 1075 bytes carry 1000 bytes of payload. The flipped bit at 100 lies within it and must be
    // enough for a refusal.
    QByteArray damaged = FirmImageBuilder::SwitchImage(1075);
    damaged[100] = char(damaged[100] ^ 1);
    EXPECT_FALSE(Model.Upload().Start(damaged, 4));
    Model.SwitchPanel().Info[0] = 0x55;
    EXPECT_FALSE(Model.Upload().Start(FirmImageBuilder::SwitchImage(1075), 4)) << "another panel's image";
    // All checks come before the first packet, so a refused image leaves neither a request nor a
    // running upload to break off.
    EXPECT_TRUE(Link.GetTxQue().empty());
    EXPECT_FALSE(Recorder.Has(71)) << "nothing was running";

    // Both bytes now fit the image, and the same image that was refused above is accepted.
    Model.SwitchPanel().Info[0] = 0x21;
    Model.SwitchPanel().Info[2] = 0x21;
    // The upload begins at 59 and ends at 59 + 1000 = 1059, short of the last 16 bytes.
    ASSERT_TRUE(Model.Upload().Start(FirmImageBuilder::SwitchImage(1075), 4));
    EXPECT_EQ(Model.Upload().Position(), 59u);
    EXPECT_EQ(Model.Upload().EndOffset(), 1059u);
    EXPECT_EQ(Model.Upload().BlockSize(), 64u);
    // Only the opening request is queued. No data block follows until something more happens.
    ASSERT_EQ(PanelPackets().size(), 1u);
    EXPECT_EQ(Message(PanelPackets()[0]), 1);

    Model.Upload().Finish();
    EXPECT_TRUE(Recorder.Has(71)) << "broken off before its end";
    // Cleared so that the second Finish is judged alone: with nothing running it must raise no
    // event.
    Recorder.Events.clear();
    Model.Upload().Finish();
    EXPECT_TRUE(Recorder.Events.empty());
}

TEST_F(PanelModel, SwitchPanelRateLimits)
{
    IdentifyPanelController();
    // The first call sends. The one 100 ticks later returns true without a packet, so the return
    // value does not tell whether something was sent.
    ASSERT_TRUE(Model.SwitchPanel().KeepAlive(false));
    Clock += 100;
    EXPECT_TRUE(Model.SwitchPanel().KeepAlive(false)) << "the link's validity";
    EXPECT_EQ(PanelPackets().size(), 1u);

    const uint8_t state[7] = { 1, 2, 0, 3, 4, 5, 0 };
    // The same lights are not sent again even after 1000 ticks, but one changed byte goes out at
    // once, without any time passing.
    ASSERT_TRUE(Model.SwitchPanel().SetLights(state, false));
    Clock += 1000;
    Model.SwitchPanel().SetLights(state, false);
    EXPECT_EQ(PanelPackets().size(), 2u);
    uint8_t changed[7] = { 1, 2, 0, 3, 4, 6, 0 };
    Model.SwitchPanel().SetLights(changed, false);
    EXPECT_EQ(PanelPackets().size(), 3u);

    const uint8_t frame[3] = { 2, 1, 0 };
    // A light frame is treated differently: unchanged, it is held back after 100 ticks and sent
    // again 600 ticks after the first.
    Model.SwitchPanel().SetLightFrame(frame, false);
    Clock += 100;
    Model.SwitchPanel().SetLightFrame(frame, false);
    EXPECT_EQ(PanelPackets().size(), 4u);
    Clock += 500;
    Model.SwitchPanel().SetLightFrame(frame, false);
    EXPECT_EQ(PanelPackets().size(), 5u) << "the frame keeps the panel alive";

    // 0 and 6 lie just outside the steps allowed, and a refused step must not reach the queue.
    EXPECT_FALSE(Model.SwitchPanel().LevelTestStep(0));
    EXPECT_FALSE(Model.SwitchPanel().LevelTestStep(6));
    EXPECT_EQ(PanelPackets().size(), 5u);
}

TEST_F(PanelModel, SwitchPanelSettingsAreWrittenInChunks)
{
    IdentifyPanelController();
    // Each packet spends 12 of its 80 bytes before the data, which leaves 68 for each chunk.
    ASSERT_EQ(Model.PassThroughLimit(0), 80);
    // Each byte holds its own index, so the first data byte of a chunk shows where it was read
    // from. The last index is 228, so no value repeats.
    for (unsigned i = 0; i < Model.SwitchPanel().Settings.size(); ++i)
        Model.SwitchPanel().Settings[i] = static_cast<uint8_t>(i);
    // Not yet connected: the model's own write passes the gate.
    Model.SwitchPanel().WriteSettings(TWriteName::OfModel());
    const auto packets = PanelPackets();
    ASSERT_EQ(packets.size(), 4u);
    // Three full chunks reach 204, and the last carries the remaining 25 of 229 bytes.
    const int offsets[] = { 0, 68, 136, 204 }, counts[] = { 68, 68, 68, 25 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Message(packets[i]), 8);
        // Byte 10 holds the chunk's offset and the data begins at byte 12.
        EXPECT_EQ(static_cast<uint8_t>(packets[i][10]), offsets[i]);
        EXPECT_EQ(packets[i].size(), 12 + counts[i]);
        EXPECT_EQ(static_cast<uint8_t>(packets[i][12]), offsets[i]);
    }
}

TEST_F(PanelModel, StoringABlockKeepsInsideTheLocalCopy)
{
    const uint8_t bytes[5] = { 9, 8, 7, 6, 5 };
    // The last two arguments are the block's index and the place in it. Place 1 leaves byte 0
    // untouched and puts the 9 into byte 1.
    Model.SwitchPanel().StoreBlock(bytes, 5, 0, 1);
    EXPECT_EQ(Model.SwitchPanel().ShortBlock[0], 0);
    EXPECT_EQ(Model.SwitchPanel().ShortBlock[1], 9);
    EXPECT_TRUE(Recorder.Has(74));
    // A place far along in another block: its index is still taken over as the current one.
    Model.SwitchPanel().StoreBlock(bytes, 5, 1, 500);
    EXPECT_EQ(Model.SwitchPanel().BlockIndex(), 1);
}

} // namespace
