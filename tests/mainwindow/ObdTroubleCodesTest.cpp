// The OBD page's trouble codes and auto-erase list end to end: the simulated
// controller reaching the vehicle's OBD itself (8 codes in its settings) or
// the simulated OBD module doing it (16 codes in its block); the user reads
// and clears codes, types, deletes and copies codes, picks the mode and
// clears the list, and each step is checked in the bytes the device holds
// at address 216; the page says there are no codes only after an answer
// without any, and only until the line is lost; a read whose answers are
// lost ends, asked again or failed; a device dropping off leaves the page
// usable and a list whose write it did not confirm as it last confirmed it.
#include "controller/TDeviceChannel.h"
#include "controls/TMyComboBox.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TDtcNames.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TroubleCode.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketMsg1_t_.h"
#include "mainwindow/TDtcReactionList.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdTroubleCodes.h"
#include "pages/TFrmKontrolkaBleduObd.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/PickObdModule.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"
#include "tests/support/SimObdModule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <map>

namespace {

constexpr int FeatureAddress = 118, ObdFeature = 0x20, ListAddress = 216, EraseCounterAddress = 194;
// What the panel above the codes' rows says of the read.
constexpr int NoCodes = 97, NotRead = 913, Reading = 914, ReadFailed = 915;

// Which way reaches the vehicle's OBD, and whether its firmware takes the
// mode codes in place of a list.
struct TWay {
    int Mode;
    bool ModeCodes;
};

std::string WayName(const TWay& Way)
{
    return std::string(Way.Mode == 1 ? "Controller" : "Module")
        + (Way.ModeCodes ? "WithModeCodes" : "WithoutModeCodes");
}

class ObdTroubleCodes : public GuiOnPtyFixture, public ::testing::WithParamInterface<TWay> {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        Side.StoredCodes = QStringList{ QStringLiteral("P0171"), QStringLiteral("P0300") };
        Side.PendingCodes = QStringList{ QStringLiteral("U0100") };
        Side.Settings[EraseCounterAddress] = 7;
        Line.WithController([&](SimController& Sim) {
            if (GetParam().Mode == 2) {
                // The module says where its vehicle link stands after every live frame.
                Side.Streams = true;
                Sim.SetObdModule(&Side);
                return;
            }
            // The controller's own OBD side reports inside its live data.
            Engine.Obd = &Side;
            Sim.SetEngine(&Engine);
            QByteArray block = Sim.Identification();
            block[2] = static_cast<char>(block[2] | 2);
            if (!GetParam().ModeCodes)
                block[48] = 17;
            Sim.SetIdentification(block);
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[FeatureAddress] = static_cast<char>(settings[FeatureAddress] | ObdFeature);
            settings[EraseCounterAddress] = 7;
            settings.replace(ListAddress, 16, QByteArray(16, '\0'));
            Sim.Memory().SetPage(8, 0, settings);
            Sim.AddObdSide(&Side);
        });
        // The controller may reach the vehicle too: the user picks the module.
        PickObdModule(Dialogs);
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        ASSERT_TRUE(WaitFor([&] { return Model().Obd().Mode == GetParam().Mode && Model().Obd().Level() > 4; }))
            << "mode " << Model().Obd().Mode << ", level " << Model().Obd().Level();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->PageControlMain->SetActivePage(Gui->tbsOBD);
        Asked();
    }

    TDtcReactionList& List() { return Gui->ObdPage().ReactionList(); }
    TObdTroubleCodes& Codes() { return Gui->ObdPage().TroubleCodes(); }
    int Size() const { return GetParam().Mode == 2 ? 16 : 8; }
    // The words the device holds at the list's address.
    std::vector<std::uint16_t> Stored()
    {
        QByteArray bytes;
        Line.WithController(
            [&](SimController& Sim) { bytes = GetParam().Mode == 2 ? Side.Settings : Sim.Memory().Page(8, 0); });
        std::vector<std::uint16_t> words;
        for (int i = 0; i < Size(); ++i)
            words.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[ListAddress + 2 * i])
                | static_cast<std::uint8_t>(bytes[ListAddress + 2 * i + 1]) << 8));
        return words;
    }
    // The words the list should hold: the given ones, then empty slots.
    std::vector<std::uint16_t> Words(std::vector<std::uint16_t> Given) const
    {
        Given.resize(static_cast<std::size_t>(Size()), 0);
        return Given;
    }
    ::testing::AssertionResult Holds(const std::vector<std::uint16_t>& Given)
    {
        if (WaitFor([&] { return Stored() == Words(Given); }))
            return ::testing::AssertionSuccess();
        QStringList words;
        for (std::uint16_t word : Stored())
            words << QString::number(word, 16);
        return ::testing::AssertionFailure() << "the device holds " << words.join(u' ').toStdString();
    }
    // Waits for the program's next request: one request waits for the
    // answer of the one before, so every answer so far has reached the model.
    ::testing::AssertionResult Answered()
    {
        auto requests = [&] {
            std::size_t count = 0;
            Line.WithController([&](SimController& Sim) { count = Sim.Requests.size(); });
            return count;
        };
        const std::size_t before = requests();
        if (WaitFor([&] { return requests() > before; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no request after " << before;
    }
    // How many requests for the trouble codes (message 3 of the OBD side's
    // class) reached the controller.
    int CodeRequests()
    {
        int count = 0;
        Line.WithController([&](SimController& Sim) {
            count = static_cast<int>(std::count_if(Sim.Requests.begin(), Sim.Requests.end(), [&](const QByteArray& P) {
                const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(P.constData());
                return header->Dev.Context() == Side.Context() && header->Msg == 3;
            }));
        });
        return count;
    }
    // Reads the current codes with the button; on failure says where the
    // read stopped: a click that missed or met a greyed button, a request
    // or its answer lost, or an answer not listed.
    ::testing::AssertionResult CodesRead(std::size_t Rows)
    {
        const bool enabled = Codes().btnBledyBiezace->Enabled();
        const int level = Model().Obd().Level();
        const int requests = CodeRequests();
        Click(Codes().btnBledyBiezace);
        if (WaitFor([&] { return Codes().Rows().size() == Rows; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "button " << (enabled ? "enabled" : "greyed") << " at level " << level << " when clicked; "
            << CodeRequests() - requests << " requests reached the controller, " << Model().Obd().TroubleCodes.size()
            << " codes read, " << Codes().Rows().size() << " rows, level " << Model().Obd().Level() << " now";
    }
    TFrmKontrolkaBleduObd& Row(int Index) { return *List().Rows().at(static_cast<std::size_t>(Index)); }
    QLineEdit* Field(int Index) { return Row(Index).edtBlad->LineEdit(); }
    // The colour most of the field shows inside its frame: its fill.
    TColor Fill(int Index)
    {
        const QImage image = Field(Index)->grab().toImage();
        std::map<QRgb, int> counts;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                ++counts[image.pixel(x, y)];
        const QRgb fill = std::max_element(counts.begin(), counts.end(), [](const auto& A, const auto& B) {
            return A.second < B.second;
        })->first;
        return static_cast<TColor>(qRed(fill) | qGreen(fill) << 8 | qBlue(fill) << 16);
    }
    void Type(int Index, const QString& Text)
    {
        QTest::mouseClick(Field(Index), Qt::LeftButton);
        QTest::keyClick(Field(Index), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Field(Index), Qt::Key_Backspace);
        QTest::keyClicks(Field(Index), Text);
    }
    // The window as the user sees it, for people to look at:
    // build/screens/obd-<name>-<way>.png.
    void Shot(const QString& Name)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        const QString way = QString::fromStdString(WayName(GetParam()));
        EXPECT_TRUE(Gui->grab().save(folder + QStringLiteral("/obd-%1-%2.png").arg(Name, way)));
    }
    void Click(QWidget* Widget) { QTest::mouseClick(Widget, Qt::LeftButton); }
    void Click(TButton* Button) { Click(Button->Inner()); }
    void PickMode(Qt::Key Key) { QTest::keyClick(List().MyComboBox1->ComboBox(), Key); }
    // The identity of the OBD side's answer to its request Message.
    std::uint16_t Answer(std::uint8_t Message) const
    {
        return MorvPacketMsg1_t_::Make(GetParam().Mode == 2 ? 4 : 1, 0, 0, Side.Context(), Message);
    }
    QString Message(int Key) const { return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, Key, 3)); }
    // The panel above the codes' rows is seen saying the message.
    bool Shows(int Key) { return Codes().Panel58->isVisible() && Codes().Panel58->Caption() == Message(Key); }
    // The texts of the messages asked since the last look.
    std::vector<QString> Asked()
    {
        std::vector<QString> texts;
        for (std::size_t i = FSeen; i < Dialogs.Messages().size(); ++i)
            texts.push_back(Dialogs.Messages()[i].text);
        FSeen = Dialogs.Messages().size();
        return texts;
    }

    ScriptedDialogs Dialogs;
    SimObdModule Side{ static_cast<std::uint8_t>(GetParam().Mode == 2 ? 6 : 5) };
    SimEngine Engine;
    std::size_t FSeen = 0;
};

TEST_P(ObdTroubleCodes, CodesAreReadNamedCopiedAndCleared)
{
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    EXPECT_TRUE(Codes().Panel58->isVisible()) << "no codes yet";
    ASSERT_TRUE(CodesRead(3));
    EXPECT_FALSE(Codes().Panel58->isVisible());
    const TModulJezyka& texts = *Gui->LanguageModule();
    const QString kinds[] = { texts.GetTagText(LanguageKeys::PackTag(10, 47, 3)),
        texts.GetTagText(LanguageKeys::PackTag(10, 47, 3)), texts.GetTagText(LanguageKeys::PackTag(10, 48, 3)) };
    const char* codes[] = { "P0171", "P0300", "U0100" };
    for (int i = 0; i < 3; ++i) {
        const TFrmKontrolkaBleduObd& row = *Codes().Rows()[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.edtBlad->Text(), QLatin1String(codes[i]));
        EXPECT_EQ(row.edtRodzaj->Text(), kinds[i]);
        EXPECT_EQ(row.edtNazwaBledu->Text(), Gui->ObdPage().DtcNames().Name(QLatin1String(codes[i]), texts));
        EXPECT_FALSE(row.edtNazwaBledu->Text().isEmpty()) << codes[i];
    }
    Shot(QStringLiteral("codes"));

    // Read again while every answer comes twice, as when a request is sent
    // again because its answer was late: the same rows, each code once.
    const auto shown = [&] {
        QStringList rows;
        for (const TFrmKontrolkaBleduObd* row : Codes().Rows())
            rows << row->edtRodzaj->Text() + u' ' + row->edtBlad->Text() + u' ' + row->edtLp->Text();
        return rows.join(u'\n');
    };
    const QString once = shown();
    constexpr int Doubled = 30;
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Duplicate, Doubled); });
    Click(Codes().btnBledyBiezace);
    ASSERT_TRUE(WaitFor([&] {
        int doubled = 0;
        Line.WithController(
            [&](SimController& Sim) { doubled = Sim.Faults().Count(SimFaultScript::TFault::Duplicate); });
        return doubled == Doubled;
    }));
    // Answers still on their way settle before the rows are looked at.
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(WaitFor([&] { return shown() == once; })) << shown().toStdString();
    EXPECT_EQ(Model().Obd().TroubleCodes.size(), 3u);

    // Copied into the auto-erase list, once.
    Click(Codes().Rows()[1]->spdBtnKopiujBlad->Inner());
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(81) });
    ASSERT_TRUE(Holds({ 0x0300 }));
    Click(Codes().Rows()[1]->spdBtnKopiujBlad->Inner());
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(79) });
    EXPECT_EQ(Dialogs.Messages().back().flags & MB_ICONMASK, unsigned(MB_ICONINFORMATION));

    // Cleared after the question: the list comes back empty.
    Dialogs.Answer(IDCANCEL);
    Click(Codes().btnObdKasujBledy);
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(4) });
    Click(Codes().btnObdKasujBledy);
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(4) });
    ASSERT_TRUE(WaitFor([&] { return Codes().Rows().empty(); }));
    EXPECT_TRUE(Codes().Panel58->isVisible());
    EXPECT_TRUE(WaitFor([&] { return Codes().Panel58->Caption() == Message(NoCodes); }))
        << "the read after the erase answered: " << Codes().Panel58->Caption().toStdString();
    int erased = 0;
    Line.WithController([&](SimController&) { erased = Side.Erased; });
    EXPECT_EQ(erased, 1);
}

TEST_P(ObdTroubleCodes, TheAutoEraseListIsEditedRowByRow)
{
    Gui->pgctrlObd->SetActivePage(Gui->tbsKasowanieBledowObd);
    ASSERT_EQ(List().Rows().size(), static_cast<std::size_t>(Size()));
    EXPECT_EQ(List().Panel43->Caption(), QStringLiteral("7")) << "the erase counter";
    const QComboBox& modes = *List().MyComboBox1->ComboBox();
    ASSERT_EQ(modes.count(), 3);
    EXPECT_EQ(modes.itemText(0), Gui->LanguageModule()->GetTagText(389));
    EXPECT_EQ(modes.itemText(1), Gui->LanguageModule()->GetText(QStringLiteral("8"), QStringLiteral("DTC_U3FFF")));
    EXPECT_FALSE(modes.itemText(0).startsWith(u'[')) << "a text of the language file";

    Click(List().btnKasujListeBledow);
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(104) });
    ASSERT_TRUE(Holds({}));

    Type(0, QStringLiteral("p0171"));
    ASSERT_TRUE(Holds({ 0x0171 }));
    EXPECT_EQ(Row(0).edtBlad->Text(), QStringLiteral("P0171"));
    EXPECT_EQ(Row(0).edtNazwaBledu->Text(), QStringLiteral("Mixture too lean, bank 1"));

    // Half a code: marked, nothing changes.
    Type(1, QStringLiteral("P042"));
    EXPECT_EQ(Row(1).edtBlad->Color(), TDtcReactionList::InvalidColour);
    EXPECT_EQ(Fill(1), TDtcReactionList::InvalidColour) << "the field shows its colour";
    EXPECT_EQ(Row(1).edtNazwaBledu->Text(), Message(77));
    Type(1, QStringLiteral("P0171"));
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(79) });
    EXPECT_TRUE(Row(1).edtBlad->Text().isEmpty());
    Type(1, QStringLiteral("P0420"));
    ASSERT_TRUE(Holds({ 0x0171, 0x0420 }));
    EXPECT_EQ(Row(1).edtBlad->Color(), clWindow);
    EXPECT_EQ(Fill(1), ColorToRGB(clWindow));

    // Deleting asks; the empty place stays where it is.
    Dialogs.Answer(IDCANCEL);
    Click(Row(0).spdbtnUsunBlad->Inner());
    Click(Row(0).spdbtnUsunBlad->Inner());
    EXPECT_EQ(Asked(), (std::vector<QString>{ Message(78), Message(78) }));
    ASSERT_TRUE(Holds({ 0, 0x0420 }));

    if (GetParam().ModeCodes) {
        // Any found error: asked, stored as the mode word, the rows locked.
        PickMode(Qt::Key_Down);
        EXPECT_EQ(Asked(), std::vector<QString>{ Message(101) });
        ASSERT_TRUE(Holds({ 0xFFFF, 0, 0x0420 }));
        Shot(QStringLiteral("autoerase-mode"));
        EXPECT_EQ(Row(0).edtBlad->Text(), QStringLiteral("U3FFF"));
        EXPECT_FALSE(Row(0).edtBlad->isEnabled());
        PickMode(Qt::Key_Home);
        ASSERT_TRUE(Holds({ 0, 0x0420 }));
        EXPECT_TRUE(Row(0).edtBlad->isEnabled());
        // The mode code typed into a row becomes the mode.
        Type(3, QStringLiteral("U3FFE"));
        EXPECT_EQ(Asked(), std::vector<QString>{ Message(101) });
        ASSERT_TRUE(Holds({ 0xFFFE, 0, 0x0420 }));
        EXPECT_EQ(List().MyComboBox1->ItemIndex(), 2);
        // A code copied in place of the mode takes its place.
        Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
        ASSERT_TRUE(CodesRead(3));
        Click(Codes().Rows()[2]->spdBtnKopiujBlad->Inner());
        EXPECT_EQ(Asked(), (std::vector<QString>{ Message(81), Message(105) }));
        ASSERT_TRUE(Holds({ 0xC100, 0, 0x0420 }));
        EXPECT_EQ(List().MyComboBox1->ItemIndex(), 0);
    } else {
        // No mode codes: the mode stays at the listed codes, "U3FFF" is a code.
        PickMode(Qt::Key_End);
        EXPECT_TRUE(Asked().empty());
        EXPECT_EQ(List().MyComboBox1->ItemIndex(), 0);
        ASSERT_TRUE(Holds({ 0, 0x0420 }));
        Type(0, QStringLiteral("U3FFF"));
        ASSERT_TRUE(Holds({ 0xFFFF, 0x0420 }));
        EXPECT_TRUE(Asked().empty());
    }

    // Full: the copy is refused.
    Gui->pgctrlObd->SetActivePage(Gui->tbsKasowanieBledowObd);
    Click(List().btnKasujListeBledow);
    std::vector<std::uint16_t> full;
    for (int i = 0; i < Size(); ++i) {
        full.push_back(static_cast<std::uint16_t>(0x0101 + i));
        Type(i, TroubleCode::WordToStr(full.back()));
    }
    ASSERT_TRUE(Holds(full));
    Asked();
    Shot(QStringLiteral("autoerase"));
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    ASSERT_TRUE(CodesRead(3));
    Click(Codes().Rows()[0]->spdBtnKopiujBlad->Inner());
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(80) });

    // The counter back to 0.
    Dialogs.Answer(IDOK);
    Click(List().Button1);
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(96) });
    EXPECT_EQ(List().Panel43->Caption(), QStringLiteral("0"));
    ASSERT_TRUE(WaitFor([&] {
        char counter = 1;
        Line.WithController([&](SimController& Sim) {
            counter = (GetParam().Mode == 2 ? Side.Settings : Sim.Memory().Page(8, 0)).at(EraseCounterAddress);
        });
        return counter == 0;
    }));
}

TEST_P(ObdTroubleCodes, NoCodesAreShownOnlyForAnAnswerWithoutCodes)
{
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    EXPECT_TRUE(Shows(NotRead)) << "before any read";

    Line.WithController([&](SimController&) {
        Side.StoredCodes.clear();
        Side.PendingCodes.clear();
    });
    ASSERT_TRUE(CodesRead(0));
    EXPECT_TRUE(WaitFor([&] { return Shows(NoCodes); })) << Codes().Panel58->Caption().toStdString();

    // The controller falls silent holding a code: the read is awaited until
    // the tries are spent, and then said to have failed.
    Line.WithController([&](SimController& Sim) {
        Side.StoredCodes = QStringList{ QStringLiteral("P0171") };
        Sim.Faults().Next(SimFaultScript::TFault::Silent);
    });
    Click(Codes().btnBledyBiezace);
    EXPECT_TRUE(Shows(Reading));
    bool saidNoCodes = false;
    EXPECT_TRUE(WaitFor([&] {
        saidNoCodes |= Shows(NoCodes);
        return Shows(ReadFailed);
    })) << Codes().Panel58->Caption().toStdString();
    EXPECT_FALSE(saidNoCodes);
    EXPECT_TRUE(Codes().Rows().empty());
    EXPECT_TRUE(Asked().empty()) << "the panel says it, no message box";
}

TEST_P(ObdTroubleCodes, AReadEndsWhateverBecomesOfItsAnswers)
{
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    // One answer lost: asked for again.
    Line.WithController([&](SimController& Sim) { Sim.Faults().NextOf(SimFaultScript::TFault::Drop, Answer(3)); });
    ASSERT_TRUE(CodesRead(3));

    // Every try's answer lost: the read is said to have failed, and the
    // connection starts over.
    Line.WithController([&](SimController& Sim) {
        for (int i = 0; i <= static_cast<int>(TDeviceChannel::DefaultRetries); ++i)
            Sim.Faults().NextOf(SimFaultScript::TFault::Drop, Answer(7));
    });
    Click(Codes().btnBledyBiezace);
    EXPECT_TRUE(WaitFor([&] { return Shows(ReadFailed); })) << Codes().Panel58->Caption().toStdString();
    EXPECT_TRUE(Asked().empty()) << "the panel says it, no message box";
}

TEST_P(ObdTroubleCodes, AReadIsNoWordOnTheCarFoundAfterTheLineWasLost)
{
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    Line.WithController([&](SimController&) {
        Side.StoredCodes.clear();
        Side.PendingCodes.clear();
    });
    ASSERT_TRUE(CodesRead(0));
    ASSERT_TRUE(WaitFor([&] { return Shows(NoCodes); }));

    // The controller falls silent: once the link starts over, nothing is read.
    Line.WithController([&](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() != 3; }));
    EXPECT_TRUE(Shows(NotRead)) << Codes().Panel58->Caption().toStdString();

    // A car holding a code answers: it has not been read.
    PickObdModule(Dialogs);
    Line.WithController([&](SimController& Sim) {
        Side.StoredCodes = QStringList{ QStringLiteral("P0171") };
        Sim.Faults().Recover();
    });
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().Level() > 4; }));
    // The connect showed its own page: the user comes back to the codes.
    Gui->PageControlMain->SetActivePage(Gui->tbsOBD);
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    EXPECT_TRUE(Shows(NotRead)) << Codes().Panel58->Caption().toStdString();
    EXPECT_TRUE(Codes().Rows().empty());
    ASSERT_TRUE(CodesRead(1));
    EXPECT_EQ(Codes().Rows()[0]->edtBlad->Text(), QStringLiteral("P0171"));
}

TEST_P(ObdTroubleCodes, ADeviceDroppingOffWhileCodesAreReadLeavesThePageUsable)
{
    Gui->pgctrlObd->SetActivePage(Gui->ObdPage().tbsObdBledy);
    // The line hangs up halfway through the next reply.
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Vanish); });
    Click(Codes().btnBledyBiezace);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() != 3; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shows(ReadFailed)) << Codes().Panel58->Caption().toStdString();
    EXPECT_TRUE(Asked().empty()) << "no message while the link closes";
    // Without a link the page says so and the list's rows cannot be edited.
    Click(Codes().btnBledyBiezace);
    EXPECT_EQ(Asked().size(), 1u);
    Gui->pgctrlObd->SetActivePage(Gui->tbsKasowanieBledowObd);
    for (TFrmKontrolkaBleduObd* row : List().Rows())
        EXPECT_FALSE(row->edtBlad->isEnabled());
    Click(List().btnZapiszListeBledowOBD);
    EXPECT_EQ(Asked().size(), 1u);
}

TEST_P(ObdTroubleCodes, ADeviceDroppingOffWhileTheListIsWrittenLeavesWhatItConfirmed)
{
    Gui->pgctrlObd->SetActivePage(Gui->tbsKasowanieBledowObd);
    Type(0, QStringLiteral("P0171"));
    ASSERT_TRUE(Holds({ 0x0171 }));
    ASSERT_TRUE(Answered());
    // The line hangs up halfway through the next reply: the next code's write
    // is never confirmed.
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Vanish); });
    Type(1, QStringLiteral("P0420"));
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() != 3; }));
    ASSERT_TRUE(WaitFor([&] { return Dialogs.Messages().size() > FSeen; }));
    EXPECT_EQ(Asked(), std::vector<QString>{ Message(903) });
    // The page and the model hold what the device confirmed, nothing more.
    EXPECT_EQ(Row(0).edtBlad->Text(), QStringLiteral("P0171"));
    EXPECT_TRUE(Row(1).edtBlad->Text().isEmpty());
    const std::uint8_t* stored
        = (GetParam().Mode == 2 ? Model().Obd().Module().Settings.data() : Model().Settings.data()) + ListAddress;
    EXPECT_EQ(stored[0] | stored[1] << 8, 0x0171);
    EXPECT_EQ(stored[2] | stored[3] << 8, 0);
    EXPECT_FALSE(Row(1).edtBlad->isEnabled());
    // Without a link, writing again only says so.
    Click(List().btnZapiszListeBledowOBD);
    EXPECT_EQ(Asked().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ObdTroubleCodes, ::testing::Values(TWay{ 1, true }, TWay{ 1, false }, TWay{ 2, true }),
    [](const ::testing::TestParamInfo<TWay>& Info) { return WayName(Info.param); });

} // namespace
