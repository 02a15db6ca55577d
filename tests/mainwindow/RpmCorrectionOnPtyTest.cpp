// RPM-correction cells a technician edits by keys on the map page stay in
// the controller whatever row width it keeps its maps in: disconnected and
// connected again from the connection menu, the controller holds them and
// the page shows them again. A cell the controller has no room for is
// refused aloud and shows the controller's value again.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controls/MapTableText.h"
#include "controls/TMyStringGrid.h"
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/Wykres3DProbe.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/car/SimCar.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <utility>

namespace {

constexpr int Bank1 = 10, Bank2 = 4;
// Bit 6 of setting 118: the controller has a second bank.
constexpr int SecondBankAddress = 118, SecondBankBit = 0x40;
// The message that the controller has no room for a cell.
constexpr int UnstoredCellsKey = 950;

// A cell of the table as the grid draws it: column 1..20 (300 rpm a
// column), row 1..25 (the top row the highest load).
struct TCell {
    int Column, Row;
};

class RpmCorrectionOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        ASSERT_NE(OfferThePtyPort(), nullptr);
    }
    // The installed car's controller keeping Width cells a column, two
    // banks with every stored cell at Percent1 and Percent2.
    void Install(int Width, int Percent1, int Percent2)
    {
        Line.WithController([&](SimController& Sim) {
            SimCar::Install(Sim);
            QByteArray identification = Sim.Identification();
            identification[TIdentyfikacjaSterownika::MapRowWidth] = static_cast<char>(Width);
            Sim.SetIdentification(identification);
            Sim.Memory().SetPage(Bank1, 0, QByteArray(500, static_cast<char>(100 + Percent1)));
            Sim.Memory().SetPage(Bank2, 0, QByteArray(500, static_cast<char>(100 + Percent2)));
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[SecondBankAddress] = static_cast<char>(settings[SecondBankAddress] | SecondBankBit);
            Sim.Memory().SetPage(8, 0, settings);
        });
    }
    // Connected from the connection menu, on the corrections tab of the map
    // page, once the controller has answered a read of both banks made after
    // the connection: the table then shows what came back.
    void ConnectAndShowTable()
    {
        const std::size_t bank1 = Reads(Bank1), bank2 = Reads(Bank2);
        if (Connected) {
            MenuClicks::Click(Gui->menuPolaczRozlacz);
        } else {
            TMenuItem* port = PtyPortItem();
            ASSERT_NE(port, nullptr);
            MenuClicks::Click(port);
        }
        Connected = true;
        ASSERT_TRUE(LiveDataFlow());
        Gui->ActivatePage(Gui->tbsMapa);
        ClickTab(Gui->pgctrlMapyZakladki, Gui->tbsMapaKorekty);
        ASSERT_TRUE(WaitFor([&] { return Reads(Bank1) > bank1 && Reads(Bank2) > bank2; }));
        // The replies to those reads have been taken once later requests come.
        ASSERT_TRUE(RequestsPass(3));
        ASSERT_TRUE(WaitFor([&] { return Grid()->isVisible(); }));
    }
    void Disconnect()
    {
        ASSERT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
        MenuClicks::Click(Gui->menuPolaczRozlacz);
        ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    }
    // The user clicks a tab of a page control on its tab bar.
    static void ClickTab(TPageControl* Pages, TTabSheet* Tab)
    {
        QTabBar* bar = Pages->TabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == Tab->Caption())
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        ASSERT_EQ(Pages->ActivePage(), Tab);
    }
    // The program's read requests of an area the controller took.
    std::size_t Reads(int Area)
    {
        std::size_t reads = 0;
        Line.WithController([&](SimController& Sim) {
            for (const QByteArray& request : Sim.Requests) {
                const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
                reads += header->Dev.Context() == 1 && header->Msg >> 4 == Area && (header->Msg & 15) != 15;
            }
        });
        return reads;
    }
    QByteArray StoredBank(int Area)
    {
        QByteArray page;
        Line.WithController([&](SimController& Sim) { page = Sim.Memory().Page(Area, 0); });
        return page;
    }
    // The controller's byte of a cell when it keeps Width cells a column.
    static int ByteOf(int Width, TCell Cell) { return (Cell.Column - 1) * Width + 25 - Cell.Row; }
    static int Percent(const QByteArray& Bank, int Byte) { return static_cast<std::uint8_t>(Bank.at(Byte)) - 100; }

    TMyStringGrid* Grid() { return TWykres3DProbe::Grid(*Gui->MapChart().Chart()); }
    QRect CellRect(TCell Cell)
    {
        const int pw = Grid()->DefaultColWidth() + 1, ph = Grid()->DefaultRowHeight() + 1;
        return { Cell.Column * pw, Cell.Row * ph, pw - 1, ph - 1 };
    }
    void ClickCell(TCell Cell)
    {
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellRect(Cell).center());
        ASSERT_EQ(QApplication::focusWidget(), Grid());
    }
    // The corner of the grid switches the bank shown.
    void ShowBank(int Area, int Percent)
    {
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellRect({ 0, 0 }).center());
        ASSERT_TRUE(WaitFor([&] { return Gui->MapChart().Chart()->ShownRpmCorrectionMap() == Bank(Area); }));
        ASSERT_TRUE(WaitFor([&] { return ShownFill({ 2, 24 }) == FillOf(Percent); }));
    }
    const std::uint8_t* Bank(int Area)
    {
        return Area == Bank1 ? Model().Bank1Correction.data() : Model().Bank2Correction.data();
    }
    // Keys at the focused widget.
    static void Keys(Qt::Key Key, Qt::KeyboardModifiers Modifiers, int Times = 1)
    {
        for (int i = 0; i < Times; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Key, Modifiers);
        }
    }
    // The colour the grid fills a cell with, away from its text.
    QColor ShownFill(TCell Cell)
    {
        const QImage image = Grid()->grab().toImage();
        return image.pixelColor(CellRect(Cell).topLeft() + QPoint(2, 2));
    }
    static QColor FillOf(int Percent)
    {
        const TColor colour = MapTableText::CorrectionCellColor(Percent);
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    // The unstored-cells messages among those shown.
    int UnstoredMessages(const ScriptedDialogs& Dialogs)
    {
        const QString text = Gui->LanguageModule()->GetMessageText(UnstoredCellsKey);
        EXPECT_FALSE(text.isEmpty());
        return static_cast<int>(std::count_if(Dialogs.Messages().begin(), Dialogs.Messages().end(),
            [&](const ScriptedDialogs::Asked& Asked) { return Asked.text == text; }));
    }

    bool Connected = false;
};

// Each edit ends on a cell of one bank at a percentage: checked in the
// controller's byte and, after a reconnect, on the page.
struct TEdit {
    const char* name;
    int bank;
    TCell cell;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
    int percent;
};

TEST_F(RpmCorrectionOnPty, CellsEditedByKeysAreKeptForAnyRowWidthOfTheController)
{
    constexpr int Before1 = -1, Before2 = -3;
    // 1800 rpm at 52 %; 4500 rpm at 88 % and 4800 rpm at 60 %, 98 and 120
    // bytes further on when the controller keeps 32 cells a column.
    const TEdit edits[] = {
        { "bank 1, raised", Bank1, { 6, 12 }, Qt::Key_Up, Qt::ControlModifier, 3, 2 },
        { "bank 1, raised far on", Bank1, { 15, 3 }, Qt::Key_Up, Qt::ControlModifier, 3, 2 },
        { "bank 1, deleted", Bank1, { 8, 20 }, Qt::Key_Delete, Qt::NoModifier, 1, 0 },
        { "bank 2, lowered", Bank2, { 6, 12 }, Qt::Key_Down, Qt::ControlModifier, 1, -4 },
        { "bank 2, raised in the last stored column", Bank2, { 16, 10 }, Qt::Key_Up, Qt::ControlModifier, 1, -2 },
    };
    for (const int width : { 25, 32 }) {
        SCOPED_TRACE(width);
        ScriptedDialogs dialogs;
        Install(width, Before1, Before2);
        ConnectAndShowTable();
        ASSERT_TRUE(WaitFor([&] { return ShownFill({ 2, 24 }) == FillOf(Before1); }));

        int shown = Bank1;
        for (const TEdit& e : edits) {
            if (e.bank != shown)
                ShowBank(e.bank, Before2);
            shown = e.bank;
            ClickCell(e.cell);
            Keys(e.key, e.modifiers, e.times);
        }
        for (const TEdit& e : edits)
            EXPECT_TRUE(WaitFor([&] { return Percent(StoredBank(e.bank), ByteOf(width, e.cell)) == e.percent; }))
                << e.name << ": " << Percent(StoredBank(e.bank), ByteOf(width, e.cell));
        for (const auto& [area, before] : { std::pair{ Bank1, Before1 }, std::pair{ Bank2, Before2 } }) {
            const QByteArray bank = StoredBank(area);
            EXPECT_EQ(bank.count(static_cast<char>(100 + before)), bank.size() - 3 + (area == Bank2))
                << "no other cell of bank " << area << " changed";
        }
        EXPECT_EQ(dialogs.Messages().size(), 0u);

        Disconnect();
        ConnectAndShowTable();
        for (const int area : { Bank1, Bank2 }) {
            // The chart keeps showing the bank it showed before.
            if (Gui->MapChart().Chart()->ShownRpmCorrectionMap() != Bank(area))
                ShowBank(area, area == Bank1 ? Before1 : Before2);
            // Away from the cells, the fill shows their values.
            ClickCell({ 1, 25 });
            for (const TEdit& e : edits) {
                if (e.bank != area)
                    continue;
                EXPECT_TRUE(WaitFor([&] { return ShownFill(e.cell) == FillOf(e.percent); })) << e.name;
            }
        }
        // Back to bank 1 for the next controller.
        ShowBank(Bank1, Before1);
        Disconnect();
    }
}

TEST_F(RpmCorrectionOnPty, TheWholeMapRaisedByAltKeysIsKeptWhereTheControllerHasRoom)
{
    constexpr int Before = -2, Raised = -1;
    // The first and the last cell of the table; at 32 cells a column the
    // controller's 500 bytes end in column 16.
    const TCell first{ 1, 25 }, last{ 20, 1 };
    for (const int width : { 25, 32 }) {
        SCOPED_TRACE(width);
        ScriptedDialogs dialogs;
        Install(width, Before, Before);
        ConnectAndShowTable();
        ASSERT_TRUE(WaitFor([&] { return ShownFill(last) == FillOf(width == 25 ? Before : 0); }));

        ClickCell({ 3, 3 });
        Keys(Qt::Key_Up, Qt::AltModifier);
        // Rows past the table's 25 are no cells of it: the controller keeps
        // them as they were.
        QByteArray raised(500, '\0');
        for (int byte = 0; byte < raised.size(); ++byte)
            raised[byte] = static_cast<char>(100 + (byte % width < 25 ? Raised : Before));
        EXPECT_TRUE(WaitFor([&] { return StoredBank(Bank1) == raised; }));
        EXPECT_EQ(UnstoredMessages(dialogs), width == 25 ? 0 : 1) << "the cells past the 500 bytes";
        EXPECT_EQ(ShownFill(last), FillOf(width == 25 ? Raised : 0)) << "no room: the controller's value";

        Disconnect();
        ConnectAndShowTable();
        ClickCell({ 10, 10 });
        EXPECT_TRUE(WaitFor([&] { return ShownFill(first) == FillOf(Raised); }));
        EXPECT_EQ(ShownFill(last), FillOf(width == 25 ? Raised : 0));
        Disconnect();
    }
}

TEST_F(RpmCorrectionOnPty, ACellTheControllerHasNoRoomForIsRefusedAloud)
{
    // 32 cells a column: column 16 ends at byte 511, the controller's map at
    // byte 499.
    constexpr int Width = 32, Before = -1;
    Install(Width, Before, Before);
    ScriptedDialogs dialogs;
    ConnectAndShowTable();
    const QByteArray stored = StoredBank(Bank1);
    const struct {
        TCell cell;
        int byte; // none: -1
    } cells[] = { { { 16, 3 }, -1 }, { { 20, 12 }, -1 }, { { 16, 6 }, 499 } };
    int refused = 0;
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell.Column * 100 + c.cell.Row);
        ClickCell(c.cell);
        Keys(Qt::Key_Up, Qt::ControlModifier, 2);
        if (c.byte < 0) {
            // Each key press is refused at once.
            refused += 2;
            EXPECT_EQ(UnstoredMessages(dialogs), refused);
            ClickCell({ 1, 1 });
            EXPECT_EQ(ShownFill(c.cell), FillOf(0)) << "what a read of the controller gives";
        } else {
            EXPECT_TRUE(WaitFor([&] { return Percent(StoredBank(Bank1), c.byte) == Before + 2; }));
            EXPECT_EQ(UnstoredMessages(dialogs), refused);
        }
    }
    QByteArray expected = stored;
    expected[499] = static_cast<char>(100 + Before + 2);
    EXPECT_EQ(StoredBank(Bank1), expected) << "nothing else written";

    Disconnect();
    ConnectAndShowTable();
    ClickCell({ 1, 1 });
    EXPECT_TRUE(WaitFor([&] { return ShownFill({ 16, 6 }) == FillOf(Before + 2); }));
    EXPECT_EQ(ShownFill({ 16, 3 }), FillOf(0));
    EXPECT_EQ(ShownFill({ 20, 12 }), FillOf(0));
    Disconnect();
}

} // namespace
