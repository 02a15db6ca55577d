// The map chart's deletions on the maps page, clicked as a user clicks its
// buttons, against the simulated controller: each asks first unless the
// program options say to delete without asking, a Cancel sends nothing, and
// an agreed deletion reaches the controller as its command.
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TMapChart.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/mainwindow/Wykres3DProbe.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

namespace {

class MapCommands : public GuiOnSimFixture {
protected:
    void SetUp() override
    {
        GuiOnSimFixture::SetUp();
        Gui->ActivatePage(Gui->tbsMapa);
    }
    void AskFirst(bool Ask)
    {
        OpenKey()->WriteBool(QStringLiteral("47"), !Ask);
        Gui->LoadCurrentProgramOptions();
    }
    void ShowTab(const char* Name)
    {
        // The tab is clicked on its tab bar, as the user turns to it.
        const auto* tab = Gui->findChild<TTabSheet*>(QString::fromLatin1(Name));
        QTabBar* bar = Gui->pgctrlMapyZakladki->TabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == tab->Caption())
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        ASSERT_EQ(Gui->pgctrlMapyZakladki->ActivePage(), tab);
        QCoreApplication::processEvents();
        Gui->MapChart().Chart()->repaint();
        QCoreApplication::processEvents();
    }
    void Click(int Option)
    {
        TWykres3D* chart = Gui->MapChart().Chart();
        const QPoint at = TWykres3DProbe::Centre(*chart, Option);
        ASSERT_GE(at.x(), 0) << "option " << Option << " is drawn";
        QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    }
    // The commands of the message the controller has received.
    int CommandsSent(int Message) { return Sim.Memory().CommandsOf(static_cast<std::uint8_t>(Message)); }
};

TEST_F(MapCommands, ADeletionAsksUnlessTheOptionsSayNotAndReachesTheController)
{
    constexpr int DeletePetrol = 6, DeleteGas = 7, DeleteObdPetrol = 22, DeleteObdGas = 23;
    const struct {
        const char* name;
        const char* tab;
        int option;
        bool ask;
        int answer;
        int message;
        bool sent;
    } cases[] = {
        { "petrol map, agreed", "tbsMapaTabela", TWykres3D::coDeletePetrolMap, true, IDOK, DeletePetrol, true },
        { "petrol map, cancelled", "tbsMapaTabela", TWykres3D::coDeletePetrolMap, true, IDCANCEL, DeletePetrol, false },
        { "gas map without asking", "tbsMapaTabela", TWykres3D::coDeleteGasMap, false, IDCANCEL, DeleteGas, true },
        { "OBD petrol map, agreed", "tbsMapaOBD", TWykres3D::coDeletePetrolMap, true, IDOK, DeleteObdPetrol, true },
        { "OBD gas map without asking", "tbsMapaOBD", TWykres3D::coDeleteGasMap, false, IDCANCEL, DeleteObdGas, true },
    };
    for (const auto& c : cases) {
        AskFirst(c.ask);
        ShowTab(c.tab);
        Sim.Memory().Commands.clear();
        ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        Click(c.option);
        EXPECT_EQ(dialogs.Messages().size(), c.ask ? 1u : 0u) << c.name;
        if (!c.sent) {
            // The gas map's deletion, agreed, goes behind anything the
            // cancelled click had queued: once it has reached the controller,
            // a deletion of the petrol map would have arrived before it. (The
            // link may send a command again when its reply comes late, so the
            // count of one command says nothing.)
            dialogs.Answer(IDOK);
            Click(TWykres3D::coDeleteGasMap);
            ASSERT_TRUE(QTest::qWaitFor([&] { return CommandsSent(DeleteGas) > 0; }, 30000)) << c.name;
            EXPECT_EQ(CommandsSent(c.message), 0) << c.name;
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return CommandsSent(c.message) > 0; }, 30000)) << c.name;
    }
}

// A deletion while the program searches is told at once that it cannot go,
// nothing kept for whichever controller answers next.
TEST_F(MapCommands, ADeletionWhileTheProgramSearchesIsRefusedAloud)
{
    AskFirst(false);
    ShowTab("tbsMapaTabela");
    Sim.Faults().Next(SimFaultScript::TFault::Silent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 6; }, 60000));
    ScriptedDialogs dialogs;
    Click(TWykres3D::coDeletePetrolMap);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages().back().text, QStringLiteral("Нет соединения с контроллером"));
}

TEST_F(MapCommands, F2OrTheMenuItemTogglesTheTablesDetails)
{
    ShowTab("tbsMapaTabela");
    TWykres3D* chart = Gui->MapChart().Chart();
    ASSERT_TRUE(chart->TableDetailsAllowed());
    Gui->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(TWykres3DProbe::TableDetails(*chart));
    MenuClicks::Click(Gui->MapChart().menuSzczegolyTabeli);
    EXPECT_FALSE(TWykres3DProbe::TableDetails(*chart));
}

TEST_F(MapCommands, TheCorrectionsTabStandsOutWhileCorrectionsHoldData)
{
    ShowTab("tbsMapaTabela");
    QTabBar* bar = Gui->pgctrlMapyZakladki->TabBar();
    int tab = -1;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == Gui->tbsMapaKorekty->Caption())
            tab = i;
    ASSERT_GE(tab, 0);
    // The share of the tab's face in the marking colour.
    const auto markedShare = [&] {
        const QImage row = bar->grab().toImage();
        const QRect face = bar->tabRect(tab);
        int marked = 0;
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                marked += row.pixelColor(x, y) == QColor(0xFF, 0x53, 0x53);
        return static_cast<double>(marked) / (face.width() * face.height());
    };
    auto& settings = Model().Settings;
    std::fill(settings.begin() + 129, settings.begin() + 176, 0);
    Model().Bank1Correction.fill(100);
    Model().Bank2Correction.fill(100);
    ASSERT_EQ(Gui->MapChart().Chart()->CurvesWithData(240), 0);
    EXPECT_EQ(markedShare(), 0.0);
    Model().Bank1Correction[33] = 105;
    ASSERT_NE(Gui->MapChart().Chart()->CurvesWithData(240), 0);
    EXPECT_GT(markedShare(), 0.5);
}

} // namespace
