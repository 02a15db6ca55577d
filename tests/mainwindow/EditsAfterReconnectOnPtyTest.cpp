// What a technician edits on the pages of the installed car stays in the
// controller: edited by keys, disconnected and connected again from the
// connection menu, the controller holds it and the page shows it again.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TInformacjeSamochod.h"
#include "controller/vehicle/TVehicleRecord.h"
#include "controls/MapTableText.h"
#include "controls/TMyStringGrid.h"
#include "controls/TWykres3D.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TVehicleEditorSet.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/Wykres3DProbe.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/car/SimCar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace {

constexpr int RpmCorrectionBank1 = 10, RpmCorrectionBank2 = 4, VehicleArea = 7;

class EditsAfterReconnectOnPty : public GuiOnPtyFixture {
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
        Gui->PortMenu().Sources.SerialPorts = [this](TPortMenu::TPortList& List) { List.emplace_back(PortPath); };
        Gui->PortMenu().Sources.FtdiCables = nullptr;
        Gui->PortMenu().Sources.WlanModules = nullptr;
        Gui->RescanPorts();
    }
    // The first time the port is picked from the connection menu; later
    // "Соединить" takes the same port again.
    void ConnectFromMenu()
    {
        if (Connected) {
            MenuClicks::Click(Gui->menuPolaczRozlacz);
        } else {
            TMenuItem* port = nullptr;
            for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i)
                if (Gui->menuPolaczenie->Items(i)->Hint() == PortPath)
                    port = Gui->menuPolaczenie->Items(i);
            ASSERT_NE(port, nullptr);
            MenuClicks::Click(port);
        }
        Connected = true;
        ASSERT_TRUE(LiveDataFlow());
    }
    void DisconnectFromMenu()
    {
        ASSERT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
        MenuClicks::Click(Gui->menuPolaczRozlacz);
        ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    }
    // Connected, on Page, once the controller has answered a read of the
    // area made after the connection: the page then shows what came back.
    void ConnectAndRead(int Area, TTabSheet* Page)
    {
        const std::size_t before = Reads(Area);
        ConnectFromMenu();
        Gui->ActivatePage(Page);
        ASSERT_TRUE(WaitFor([&] { return Reads(Area) > before; }));
        ASSERT_TRUE(RequestsPass(3));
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
    QByteArray StoredPage(int Area)
    {
        QByteArray page;
        Line.WithController([&](SimController& Sim) { page = Sim.Memory().Page(Area, 0); });
        return page;
    }
    static void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Key, Modifiers);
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

    bool Connected = false;
};

// The RPM-correction table of the corrections tab, cell by cell as the grid
// draws it: column 1..20 (300 rpm a column), row 1..25 (the top row the
// highest load).
class RpmCorrectionAfterReconnect : public EditsAfterReconnectOnPty {
protected:
    TMyStringGrid* Grid() { return TWykres3DProbe::Grid(*Gui->MapChart().Chart()); }
    QRect CellRect(int Column, int Row)
    {
        const int pw = Grid()->DefaultColWidth() + 1, ph = Grid()->DefaultRowHeight() + 1;
        return { Column * pw, Row * ph, pw - 1, ph - 1 };
    }
    void ClickCell(int Column, int Row)
    {
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellRect(Column, Row).center());
        ASSERT_EQ(QApplication::focusWidget(), Grid());
    }
    // The colour the grid fills a cell with, away from its text.
    QColor ShownFill(int Column, int Row)
    {
        const QImage image = Grid()->grab().toImage();
        return image.pixelColor(CellRect(Column, Row).topLeft() + QPoint(2, 2));
    }
    static QColor FillOf(int Percent)
    {
        const TColor colour = MapTableText::CorrectionCellColor(Percent);
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    // The controller's byte of a grid cell when it keeps W cells a column.
    static int ByteOf(int Width, int Column, int Row) { return (Column - 1) * Width + 25 - Row; }
};

TEST_F(RpmCorrectionAfterReconnect, ACellRaisedByKeysIsKeptForAnyRowWidthOfTheController)
{
    // 1800 rpm at 52 % load, and 4500 rpm at 88 %: 98 bytes further on when
    // the controller keeps 32 cells a column.
    const QPoint cells[] = { { 6, 12 }, { 15, 3 } };
    constexpr int Before = -1, Raised = 2;
    for (const int width : { 25, 32 }) {
        SCOPED_TRACE(width);
        // Every cell at -1 %, in the controller's 500 bytes.
        Line.WithController([&](SimController& Sim) {
            SimCar::Install(Sim);
            QByteArray identification = Sim.Identification();
            identification[TIdentyfikacjaSterownika::MapRowWidth] = static_cast<char>(width);
            Sim.SetIdentification(identification);
            for (const int area : { RpmCorrectionBank1, RpmCorrectionBank2 })
                Sim.Memory().SetPage(area, 0, QByteArray(500, static_cast<char>(100 + Before)));
        });
        ConnectAndRead(RpmCorrectionBank1, Gui->tbsMapa);
        ClickTab(Gui->pgctrlMapyZakladki, Gui->tbsMapaKorekty);
        ASSERT_TRUE(WaitFor([&] { return Grid()->isVisible() && ShownFill(1, 1) == FillOf(Before); }));

        for (const QPoint& cell : cells) {
            ClickCell(cell.x(), cell.y());
            for (int step = Before; step < Raised; ++step)
                Key(Qt::Key_Up, Qt::ControlModifier);
        }
        const auto stored = [&](const QPoint& Cell) {
            return static_cast<int>(
                       static_cast<std::uint8_t>(StoredPage(RpmCorrectionBank1)[ByteOf(width, Cell.x(), Cell.y())]))
                - 100;
        };
        ASSERT_TRUE(WaitFor([&] { return stored(cells[0]) == Raised && stored(cells[1]) == Raised; }))
            << stored(cells[0]) << " " << stored(cells[1]);
        const QByteArray page = StoredPage(RpmCorrectionBank1);
        EXPECT_EQ(page.count(static_cast<char>(100 + Before)), page.size() - 2) << "no other cell changed";

        DisconnectFromMenu();
        ConnectAndRead(RpmCorrectionBank1, Gui->tbsMapa);
        // Off the edited cells, the fill shows their values.
        ClickCell(1, 25);
        for (const QPoint& cell : cells)
            EXPECT_TRUE(WaitFor([&] { return ShownFill(cell.x(), cell.y()) == FillOf(Raised); }))
                << cell.x() << " " << cell.y();
        EXPECT_EQ(ShownFill(cells[0].x() + 1, cells[0].y()), FillOf(Before));
        DisconnectFromMenu();
    }
}

TEST_F(EditsAfterReconnectOnPty, VehicleFieldsTypedOnThePageAreKeptWithEitherSwitch)
{
    const TVehicleEditorSet& editors = Gui->VehicleEditors();
    for (const bool digitalPanel : { false, true }) {
        SCOPED_TRACE(digitalPanel ? "digital panel" : "plain switch");
        Line.WithController([&](SimController& Sim) {
            SimCar::Install(Sim);
            if (digitalPanel)
                SimCar::FitDigitalPanel(Sim);
        });
        ConnectAndRead(VehicleArea, Gui->tbsInformacjeAuta);
        ASSERT_TRUE(WaitFor([&] { return editors.Vin->Text() == QString::fromLatin1(SimCar::Vin); }));

        const QString vin = QStringLiteral("WF0AXXGCDABC12345"), make = QStringLiteral("Volvo");
        const struct {
            QLineEdit* field;
            const QString& text;
            Qt::Key end;
        } typed[]
            = { { editors.Vin->LineEdit(), vin, Qt::Key_Return }, { editors.Make->EditField(), make, Qt::Key_Tab } };
        for (const auto& t : typed) {
            QTest::mouseClick(t.field, Qt::LeftButton);
            Key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), t.text);
            Key(t.end);
        }
        const auto stored = [&] {
            TInformacjeSamochod record;
            const QByteArray block = StoredPage(VehicleArea);
            TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const std::uint8_t*>(block.constData()));
            return record;
        };
        EXPECT_TRUE(WaitFor([&] { return stored().Vin == vin && stored().Make == make; }))
            << stored().Vin.toStdString() << " " << stored().Make.toStdString();

        DisconnectFromMenu();
        ConnectAndRead(VehicleArea, Gui->tbsInformacjeAuta);
        EXPECT_EQ(editors.Vin->Text(), vin);
        EXPECT_EQ(editors.Make->Text(), make);
        DisconnectFromMenu();
    }
}

} // namespace
