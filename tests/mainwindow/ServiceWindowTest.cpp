// The service window: its log sink keeps colours and the view the user
// reads, its idle-slider box cycles checked and grayed, and end to end on
// the paced line its buttons reach the simulated controller as the bytes
// they stand for and its calibration tabs show what the controller reports.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "pages/TFrmAdministracja.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TLabeledEdit.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimEngine.h"
#include "tests/support/TestPackets.h"
#include "tests/support/car/SimCar.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The pressure-and-temperature multiplier, in hundredths.
constexpr int TableMultiplierAddress = 55;

TFrmAdministracja* ServiceWindow(TFrmGui& Gui)
{
    return dynamic_cast<TFrmAdministracja*>(Gui.FindComponent(QStringLiteral("FrmAdministracja")));
}

void Click(TButton* Button)
{
    QTest::mouseClick(Button->Inner(), Qt::LeftButton);
}

void Click(TCheckBox* Box)
{
    QTest::mouseClick(Box->CheckBox(), Qt::LeftButton, {}, QPoint(8, Box->CheckBox()->height() / 2));
}

// Shows a tab and renders the window into build/screens/<Name>.png.
void ShowAndSave(TFrmAdministracja& Window, int Tab, const QString& Name)
{
    Window.PageControl1->SetActivePage(Window.PageControl1->Pages(Tab));
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(Window.grab().toImage().save(folder + QStringLiteral("/%1.png").arg(Name)));
}

QColor LineColour(TRichEdit& Log, int Line)
{
    const QTextBlock block = Log.Editor()->document()->findBlockByNumber(Line);
    return block.begin().fragment().charFormat().foreground().color();
}

class ServiceLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(TFrmAdministracja::ClientWidth, TFrmAdministracja::ClientHeight);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    QScrollBar* Bar() const { return Window.memoLogi->Editor()->verticalScrollBar(); }

    TFrmAdministracja Window{ nullptr };
};

TEST_F(ServiceLog, KeepsColoursIgnoresEmptyTextAndLeavesAViewTheUserReads)
{
    TRichEdit& log = *Window.memoLogi;
    Window.AppendLogLine(QStringLiteral("red"), 0x0000FF);
    Window.AppendLogLine(QString(), 0x00FF00);
    Window.AppendLogLine(QStringLiteral("green"), 0x008000);
    EXPECT_EQ(log.Text(), QStringLiteral("red\ngreen"));
    EXPECT_EQ(LineColour(log, 0), QColor(255, 0, 0));
    EXPECT_EQ(LineColour(log, 1), QColor(0, 128, 0));

    // Auto-scroll on: the view follows the new lines.
    for (int i = 0; i < 200; ++i)
        Window.AppendLogLine(QStringLiteral("line %1").arg(i), 0);
    EXPECT_EQ(Bar()->value(), Bar()->maximum());

    // The user reads near the top with the focus in the log; auto-scroll is off.
    QTest::mouseClick(log.Editor()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(log.Focused());
    EXPECT_TRUE(Window.chbxAutoScroll->Checked()) << "entering the log turns auto-scroll on";
    // No input leaves the log focused with the box cleared: a click or Space
    // that clears the box takes the focus to it, and the focus coming back
    // to the log ticks it again. The box is cleared behind the focus to reach
    // the state the appending guards against.
    Window.chbxAutoScroll->SetChecked(false);
    Bar()->setValue(0);
    Window.AppendLogLine(QStringLiteral("new"), 0);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_TRUE(log.Focused());
    EXPECT_TRUE(log.Text().endsWith(QStringLiteral("\nnew")));

    Click(Window.btnCzyszczenie);
    EXPECT_TRUE(log.Text().isEmpty());
}

TEST_F(ServiceLog, TheIdleSliderBoxGoesBetweenCheckedAndGrayed)
{
    TCheckBox& box = *Window.CheckBox1;
    Window.PageControl1->SetActivePage(static_cast<TTabSheet*>(box.Parent()));
    EXPECT_EQ(box.State(), cbGrayed);
    box.OnClick = TNotifyEvent(&Window, &TFrmAdministracja::CheckBox1Click);
    std::vector<TCheckBoxState> states;
    for (int i = 0; i < 4; ++i) {
        Click(&box);
        states.push_back(box.State());
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{ cbChecked, cbGrayed, cbChecked, cbGrayed }));
}

TEST_F(ServiceLog, EveryTabRendersForPeopleToLookAt)
{
    const TColor colours[] = { 0x8000, 0x800080, 0xFF0000, 0 };
    for (int i = 0; i < 40; ++i)
        Window.AppendLogLine(QStringLiteral("\t\tOBD( 12 Bytes):\t%1  41 0C 1A F8 00 00 00 00").arg(i), colours[i % 4]);
    for (int tab = 0; tab < Window.PageControl1->PageCount(); ++tab)
        ShowAndSave(Window, tab, QStringLiteral("service-%1").arg(tab));
}

class ServiceWindowOnPty : public GuiOnPtyFixture {
protected:
    struct Sent {
        int Context, Message;
        QByteArray Data;
        bool operator==(const Sent&) const = default;
    };
    static Sent Parse(const QByteArray& Packet)
    {
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet.constData());
        return { header->Dev.Context(), header->Msg, TestPackets::Data1(Packet) };
    }
    // The requests the controller received since the last call.
    std::vector<Sent> Received()
    {
        std::vector<Sent> sent;
        Line.WithController([&](SimController& Sim) {
            for (const QByteArray& packet : Sim.Requests)
                sent.push_back(Parse(packet));
            Sim.Requests.clear();
        });
        return sent;
    }
    // Waits for a request of the context and message; its data.
    std::optional<QByteArray> Await(int Context, int Message)
    {
        std::optional<QByteArray> data;
        WaitFor([&] {
            for (const Sent& s : Received())
                if (s.Context == Context && s.Message == Message)
                    data = s.Data;
            return data.has_value();
        });
        return data;
    }
    // The believable car, its engine showing known readouts in the live frame.
    void InstallCarWithReadouts()
    {
        Engine.State.Readouts = { 110, 95, 64, 200, 7 };
        Line.WithController([&](SimController& Sim) {
            SimCar::Install(Sim);
            Sim.SetEngine(&Engine);
        });
    }
    TFrmAdministracja& Open()
    {
        Gui->EnterAdminMode();
        TFrmAdministracja* window = ServiceWindow(*Gui);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }
    void ShowTab(TFrmAdministracja& Window, TControl* On)
    {
        Window.PageControl1->SetActivePage(static_cast<TTabSheet*>(On->Parent()));
    }
    void TearDown() override
    {
        Line.WithController([](SimController& Sim) { Sim.SetEngine(nullptr); });
        GuiOnPtyFixture::TearDown();
    }

    SimEngine Engine;
};

TEST_F(ServiceWindowOnPty, TheCalibrationTabsShowWhatTheControllerReports)
{
    ScriptedDialogs dialogs;
    InstallCarWithReadouts();
    Store(TableMultiplierAddress, 120);
    Connect();
    TFrmAdministracja& w = Open();
    // The readouts of the live frame, multipliers in hundredths and
    // corrections in 128ths.
    ASSERT_TRUE(WaitFor([&] { return w.LabeledEdit[4]->Text() == QStringLiteral("0.07"); }));
    const QStringList readouts{ QStringLiteral("1.10"), QStringLiteral("0.95"), QStringLiteral("0.50000"),
        QStringLiteral("1.56250"), QStringLiteral("0.07") };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.LabeledEdit[static_cast<std::size_t>(i)]->Text(), readouts[i]) << i;
    EXPECT_EQ(w.kwo_arytm_cwb->Text(), QStringLiteral("0.0000000")) << "no calibration runs";

    // A calibration run: the means of the petrol times the engine shows and
    // the table multiplier the settings hold.
    Model().StartCalibration(false, false, true, false);
    Model().ConfirmCalibrationPrompt(0);
    Model().ConfirmCalibrationPrompt(2);
    ASSERT_TRUE(WaitFor([&] { return w.kwo_wykl_cwb->Text() != QStringLiteral("0.0000000"); }));
    for (TLabeledEdit* mean : { w.kwo_arytm_cwb, w.kwo_wykl_cwb }) {
        EXPECT_NEAR(mean->Text().toDouble(), Engine.State.PetrolTime, 0.01) << mean->Name().toStdString();
        EXPECT_EQ(mean->Text().section(u'.', 1).size(), 7) << mean->Name().toStdString();
    }
    EXPECT_TRUE(WaitFor([&] {
        return w.MnoznikMorv->Text() == QString::number(Model().Settings[TableMultiplierAddress] / 100.0, 'f', 2);
    })) << w.MnoznikMorv->Text().toStdString();
    EXPECT_EQ(w.ZmianaIleKrok->Text(), QStringLiteral("0.00")) << "no step of the multiplier yet";
    for (int tab : { 0, 2 })
        ShowAndSave(w, tab, QStringLiteral("service-calibration-%1").arg(tab));
}

// The readouts are the last frame's: once the controller is no longer
// heard the window shows none, as the live values do.
TEST_F(ServiceWindowOnPty, TheReadoutsGoWhenTheControllerFallsSilent)
{
    ScriptedDialogs dialogs;
    InstallCarWithReadouts();
    Connect();
    TFrmAdministracja& w = Open();
    ASSERT_TRUE(WaitFor([&] { return w.LabeledEdit[4]->Text() == QStringLiteral("0.07"); }));
    const QString unheard = Gui->LanguageModule()->GetConnectionStateText(6);
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Gui->pnlStanPolaczenia->Caption() == unheard; }));
    for (const TLabeledEdit* readout : w.LabeledEdit)
        EXPECT_EQ(readout->Text(), QStringLiteral("-")) << readout->Name().toStdString();
}

TEST_F(ServiceWindowOnPty, ItsCommandsReachTheControllerAsBytes)
{
    ScriptedDialogs dialogs;
    Connect();
    TFrmAdministracja& w = Open();
    EXPECT_TRUE(Gui->menuAdministracja->Visible());
    EXPECT_TRUE(Gui->ScopePage().Toolbar().spdbtnOscyloskopNoweOkno->Visible());
    EXPECT_EQ(Gui->edtInfoKMH->Max(), 50000);
    ASSERT_TRUE(WaitFor([&] { return !w.memoLogi->Text().isEmpty(); })) << "the model's log reaches the window";

    Click(w.btnKasowanieHZS);
    EXPECT_EQ(Await(4, 18).has_value(), true) << "erase the change history";

    ShowTab(w, w.MyButton1);
    QTest::mouseClick(w.MyButton1, Qt::LeftButton);
    EXPECT_EQ(Await(4, 19), QByteArray(1, char(124))) << "command 19 with the spinner's position";

    // The switch panel's program area: a page by its button, page 6 with
    // the bit mask, a raw request from hex.
    ShowTab(w, w.Button13);
    Click(w.Button13);
    EXPECT_EQ(Await(1, 0xF4), QByteArray());
    Click(w.Button21);
    ASSERT_TRUE(w.CheckBox11->Checked()) << "\"Single\" holds its box";
    Click(w.BitBoxes[2]);
    Click(w.BitBoxes[4]);
    EXPECT_EQ(w.GetBitMask(), 0x10) << "with Single only the box checked last";
    Click(w.Button16);
    EXPECT_EQ(Await(1, 0xF6), QByteArray(1, char(0x10)));
    Click(w.Button22);
    Click(w.Button20);
    EXPECT_EQ(Await(1, 0xF6), QByteArray(1, char(0xEF))) << "AutoUpdate sends every change of the mask";

    QTest::keyClick(w.Spinner1->Edit()->LineEdit(), Qt::Key_Up);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("0x1"));
    // Typed into the field clicked first: Enter on a focused button would
    // click the button.
    QTest::mouseClick(w.Edit1->LineEdit(), Qt::LeftButton);
    QTest::keyClicks(w.Edit1->LineEdit(), QStringLiteral("0A zz"));
    QTest::keyClick(w.Edit1->LineEdit(), Qt::Key_Return);
    Click(w.Button15);
    QTest::mouseClick(w.Edit1->LineEdit(), Qt::LeftButton);
    QTest::keyClicks(w.Edit1->LineEdit(), QStringLiteral("0A 1234"));
    QTest::keyClick(w.Edit1->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(Await(1, 0xF1), QByteArray("\x0A\x34\x12", 3)) << "invalid hex sent nothing before";

    // The pair leaves in one write.
    Line.WithController([](SimController& Sim) { Sim.Writes.clear(); });
    Click(w.Button23);
    ASSERT_TRUE(WaitFor([&] {
        bool found = false;
        Line.WithController([&](SimController& Sim) {
            for (const QByteArray& write : Sim.Writes)
                found |= write.size() == 12 && Parse(write).Message == 244 && Parse(write.mid(6)).Message == 245;
        });
        return found;
    }));

    // A command to the OBD module; a text that is no number sends nothing.
    ShowTab(w, w.Button1);
    w.edtObdModulAdmin->SetText(QString());
    QTest::keyClicks(w.edtObdModulAdmin->LineEdit(), QStringLiteral("x7"));
    Click(w.Button1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    w.edtObdModulAdmin->SetText(QString());
    QTest::keyClicks(w.edtObdModulAdmin->LineEdit(), QStringLiteral("77"));
    Click(w.Button1);
    EXPECT_EQ(Await(6, 77), QByteArray());
    for (const Sent& s : Received())
        EXPECT_FALSE(s.Context == 1 && s.Message == 0xF1 && s.Data != QByteArray("\x0A\x34\x12", 3));

    // The idle slider's override: only while the box is checked.
    ShowTab(w, w.CheckBox1);
    Click(w.CheckBox1);
    EXPECT_EQ(Model().ServiceOptions & 8, 8);
    Click(w.CheckBox1);
    EXPECT_EQ(Model().ServiceOptions & 8, 0);

    // A second "ADM" shows the same window, its log kept.
    const QString logged = w.memoLogi->Text();
    w.Close();
    MenuClicks::Click(Gui->menuAdministracja);
    EXPECT_EQ(ServiceWindow(*Gui), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.memoLogi->Text().startsWith(logged));

    // Boot on and off last: they restart the connection.
    Click(w.btnBootOn);
    EXPECT_TRUE(Await(4, 5).has_value());
    Click(w.btnBootOff);
    EXPECT_TRUE(Await(4, 12).has_value());
    // The window stays open while the link closes and the program quits.
}

} // namespace
