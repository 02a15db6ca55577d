// The vehicle record on the vehicle page and the wizard pages: both sets of
// editors show one record, and what the user types reaches the simulated
// controller.
#include "controller/TInformacjeSamochod.h"
#include "controls/TSpinner.h"
#include "foundation/CodePage1251.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TVehicleRecordEditing.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TEdit.h"
#include "tests/mainwindow/EitherCarOnPtyFixture.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/car/SimCar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>

namespace {

// Builds the image of one 256-byte controller page: the two bytes '$' and 0x01, then the fields in
// Windows-1251 with a carriage return between them, then zeros to the end. For the Skoda list that
// is 2 header bytes, 63 characters and 9 separators, so 74 bytes are used and 182 are zero. The
// field order is the one ParseVehicleInfo reads back.
QByteArray Block(const QStringList& Fields)
{
    QByteArray block("$\x01", 2);
    block += CodePage1251::Encode(Fields.join(QChar(13)));
    block.resize(256, '\0');
    return block;
}

// The record the simulated controller keeps.
TInformacjeSamochod StoredRecord(SimPtyLine& Line)
{
    // The page is copied out inside the callback and parsed from the local copy afterwards. The
    // parser gets a bare pointer with no length, so it needs the whole page behind it.
    QByteArray block;
    Line.WithController([&](SimController& Sim) { block = Sim.Memory().Page(7, 0); });
    TInformacjeSamochod record;
    TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const std::uint8_t*>(block.constData()));
    return record;
}

// Sends the key to whichever widget has the focus at that moment, so a test also notices when
// focus went somewhere unexpected. The ASSERT leaves only this helper: the test is marked failed,
// but its caller carries on with the next line.
void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Key, Modifiers);
}

// The user clicks into a field, replaces its text and ends with a key; the
// keys go where the window system sends them, to the focus.
void Type(QLineEdit* Field, const QString& Text, Qt::Key End = Qt::Key_Return)
{
    // The click has to come first, because it moves the focus that the following calls look up.
    // Ctrl+A then selects the old text, so the first typed character replaces it instead of adding
    // to it.
    QTest::mouseClick(Field, Qt::LeftButton);
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), Text);
    Key(End);
}

// Position matters here: index 0 is the VIN, 1 the make, 2 the model and 7 the mileage, and the
// tests rely on these values.
const QStringList Skoda{ "TMBJJ7NE1J0123456", "Skoda", "Octavia", "CJSA", "150", "1798", "2018", "120000", "Tomasetto",
    "AT09" };

class VehiclePageOnPty : public GuiOnPtyFixture {
protected:
    // The order counts. The record is placed in the simulated memory before the port opens, so the
    // first read already finds it. The window is exposed and active before any typing, since
    // QApplication has no focus widget without an active window. Waiting for the make to appear
    // ensures each test starts with the record read and shown.
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its objects are used.
        if (HasFatalFailure())
            return;
        Line.WithController([](SimController& Sim) { Sim.Memory().SetPage(7, 0, Block(Skoda)); });
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        Gui->ActivatePage(Gui->tbsInformacjeAuta);
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        ASSERT_TRUE(WaitFor([&] { return Main().Make->Text() == QStringLiteral("Skoda"); }));
    }
    // The editors of the vehicle page itself; the wizard's own set is reached by component name
    // through FindComponent.
    const TVehicleEditorSet& Main() { return Gui->VehicleEditors(); }
    TInformacjeSamochod Stored() { return StoredRecord(Line); }
    QStringList Items(TComboBoxEx* Names)
    {
        QStringList items;
        for (int index = 0; index < Names->ItemCount(); ++index)
            items << Names->ItemText(index);
        return items;
    }
};

TEST_F(VehiclePageOnPty, BothSetsShowTheControllersRecordAndAnEditReachesIt)
{
    const TInformacjeSamochod read = Model().Vehicle().GetVehicleInfo();
    EXPECT_EQ(read.Model, QStringLiteral("Octavia"));
    EXPECT_EQ(Main().Mileage->Position(), 120000);
    // Superb is not in the stored record, so its presence shows that the list was filled from the
    // make Skoda and not just from the current model.
    EXPECT_TRUE(Items(Main().Model).contains(QStringLiteral("Superb"))) << "the models of the make";
    auto* wizardVin = static_cast<TEdit*>(
        Gui->FindComponent(QStringLiteral("CreatorPageVehicleInfo"))->FindComponent(QStringLiteral("edtInfoVin")));
    ASSERT_NE(wizardVin, nullptr);
    EXPECT_EQ(wizardVin->Text(), read.Vin);

    // Typed in lower case and expected in capitals: the VIN field changes the case before the
    // record is written.
    Type(Main().Vin->LineEdit(), QStringLiteral("wf0axxgcdabc12345"));
    TInformacjeSamochod expected = read;
    expected.Vin = QStringLiteral("WF0AXXGCDABC12345");
    // The wait looks at the VIN alone and the whole record is compared afterwards, so a write that
    // damages another field fails with its own message rather than as a timeout.
    ASSERT_TRUE(WaitFor([&] { return Stored().Vin == expected.Vin; }));
    EXPECT_EQ(Stored(), expected) << "every other field comes back unchanged";
    EXPECT_EQ(wizardVin->Text(), expected.Vin) << "the wizard's field follows";
}

TEST_F(VehiclePageOnPty, AMakeChosenRefreshesBothModelListsAndIsWritten)
{
    // Unlike the VIN, the make is stored exactly as typed, in lower case; only the search for its
    // models ignores case.
    Type(Main().Make->EditField(), QStringLiteral("volvo"));
    ASSERT_TRUE(WaitFor([&] { return Stored().Make == QStringLiteral("volvo"); }));
    EXPECT_TRUE(Items(Main().Model).contains(QStringLiteral("XC90"))) << "a make in another case finds its models";
    auto* wizardModels = static_cast<TComboBoxEx*>(
        Gui->FindComponent(QStringLiteral("CreatorPageVehicleInfo"))->FindComponent(QStringLiteral("edtInfoModel")));
    EXPECT_EQ(Items(wizardModels), Items(Main().Model));

    // Down opens the list and steps through nothing; a model chosen from it
    // is written; the lists stay.
    const QStringList models = Items(Main().Model);
    QTest::mouseClick(Main().Model->EditField(), Qt::LeftButton);
    Key(Qt::Key_Down);
    ASSERT_TRUE(Main().Model->DroppedDown()) << "Down opens the list";
    // The model is still the old one although the make is now volvo: changing the make refreshes
    // the list but leaves the model text alone.
    EXPECT_EQ(Main().Model->Text(), QStringLiteral("Octavia"));
    const int xc90 = models.indexOf(QStringLiteral("XC90"));
    QAbstractItemView* view = Main().Model->ComboBox()->view();
    // Setting the view's current index only moves the highlight. The Return that follows is what
    // takes the entry and causes the write.
    view->setCurrentIndex(view->model()->index(xc90, 0));
    Key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Stored().Model == QStringLiteral("XC90"); }));
    EXPECT_EQ(Items(Main().Model), models);
}

TEST_F(VehiclePageOnPty, AMakeOrModelTypedIsWrittenWhenEnterOrTabEndsIt)
{
    // The pointer to member lets each case name the record field it should change, so one loop
    // covers both combo boxes and both ending keys. The cases run in order on the same record,
    // which the check of the make after the loop depends on.
    struct TCase {
        TComboBoxEx* Names;
        QString Typed;
        Qt::Key End;
        QString TInformacjeSamochod::*Field;
    };
    for (const TCase& c : { TCase{ Main().Make, QStringLiteral("Moskvich"), Qt::Key_Tab, &TInformacjeSamochod::Make },
             TCase{ Main().Model, QStringLiteral("Golf Plus X"), Qt::Key_Return, &TInformacjeSamochod::Model } }) {
        Type(c.Names->EditField(), c.Typed, c.End);
        EXPECT_TRUE(WaitFor([&] { return Stored().*c.Field == c.Typed; })) << c.Typed.toStdString();
    }
    EXPECT_EQ(Stored().Make, QStringLiteral("Moskvich")) << "the model's write keeps the make";
    auto* wizardModel = static_cast<TComboBoxEx*>(
        Gui->FindComponent(QStringLiteral("CreatorPageVehicleInfo"))->FindComponent(QStringLiteral("edtInfoModel")));
    EXPECT_EQ(wizardModel->Text(), QStringLiteral("Golf Plus X")) << "the wizard's field follows";
}

TEST_F(VehiclePageOnPty, LeavingAnUntouchedFieldWritesNothing)
{
    // The controller's block changes behind the program's back: a write of
    // the program's record would bring the old one back.
    QStringList changed = Skoda;
    changed[0] = QStringLiteral("CHANGEDBYTHECAR01");
    Line.WithController([&](SimController& Sim) { Sim.Memory().SetPage(7, 0, Block(changed)); });
    // The focus enters the VIN field and leaves it again with no key pressed, which is the
    // situation under test.
    Main().Vin->LineEdit()->setFocus();
    Main().EngineCode->LineEdit()->setFocus();
    // A setting written after it arrives after anything it had sent.
    Gui->WriteSettingValue(32, 70, TWriteName(QStringLiteral("edit")));
    // The setting shows up as value 70 at offset 32 of page 8. Once it is there, a vehicle record
    // sent earlier would have arrived too, so the VIN check below does not need a fixed delay.
    ASSERT_TRUE(WaitFor([&] {
        bool stored = false;
        Line.WithController([&](SimController& Sim) { stored = Sim.Memory().Page(8, 0).at(32) == 70; });
        return stored;
    }));
    EXPECT_EQ(Stored().Vin, QStringLiteral("CHANGEDBYTHECAR01"));
}

TEST_F(VehiclePageOnPty, ATextTheControllerCannotStoreIsRefused)
{
    ScriptedDialogs dialogs;
    const TInformacjeSamochod read = Model().Vehicle().GetVehicleInfo();
    QTest::mouseClick(Main().Make->EditField(), Qt::LeftButton);
    Key(Qt::Key_A, Qt::ControlModifier);
    // A letter of a keyboard layout that Windows-1251 lacks.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ł"));
    // The event is built by hand because QTest::keyClicks passes characters through Latin-1, which
    // has no Ł. The remaining letters can be typed normally, giving "Łada".
    QCoreApplication::sendEvent(QApplication::focusWidget(), &letter);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ada"));
    Key(Qt::Key_Return);
    // Fatal on purpose, since the next line reads element 0.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(901));
    EXPECT_EQ(Model().Vehicle().GetVehicleInfo(), read);
    EXPECT_EQ(Main().Make->Text(), QStringLiteral("Skoda")) << "the field shows the record again";
}

// Return writes the record; the field losing focus after it, to the box
// that tells of that write or to the next field, writes nothing more.
TEST_F(VehiclePageOnPty, AnEditEndedByReturnIsOneWriteToldOnce)
{
    ScriptedDialogs dialogs;
    Line.Stop();
    // Typing starts only after the program has noticed the stopped line, so the edit is made
    // against a link already known to be down.
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() != 3; }));
    Type(Main().Vin->LineEdit(), QStringLiteral("WF0AXXGCDABC12345"));
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().empty(); }));
    QTest::mouseClick(Main().EngineCode->LineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Main().EngineCode->LineEdit());
    // A box for the focus leaving would have been queued before this.
    bool passed = false;
    // Qt delivers queued calls in the order they were posted, so once this one has run, a box
    // queued earlier would already be counted.
    QMetaObject::invokeMethod(
        qApp, [&] { passed = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return passed; }));
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    Line.Resume();
}

TEST_F(VehiclePageOnPty, TheLargestRecordReachesTheControllerWhole)
{
    TInformacjeSamochod longest = Model().Vehicle().GetVehicleInfo();
    // Each text is five characters longer than the field's limit, for example 22 letters for the
    // 17-character VIN, so the editors have to cut it themselves.
    for (auto [field, length] : { std::pair{ Main().Vin, 17 }, std::pair{ Main().EngineCode, 20 },
             std::pair{ Main().ReducerMaker, 30 }, std::pair{ Main().ReducerModel, 30 } })
        Type(field->LineEdit(), QString(length + 5, u'W'));
    Type(Main().Make->EditField(), QString(25, u'M'));
    for (Vcl::Morvctrls::TSpinner* spinner : { Main().Power, Main().Capacity, Main().Year, Main().Mileage })
        spinner->SetPosition(std::numeric_limits<std::int32_t>::max());
    Type(Main().Model->EditField(), QString(45, u'N'));
    longest = Model().Vehicle().GetVehicleInfo();
    EXPECT_EQ(longest.Vin.size(), 17);
    EXPECT_EQ(longest.Model.size(), 40);
    EXPECT_EQ(longest.ReducerModel.size(), 30);
    EXPECT_EQ(longest.Mileage, std::numeric_limits<std::int32_t>::max());
    // In the layout Block uses, even the full typed lengths of the fields not checked above, with
    // four ten-digit numbers, 9 separators and 2 header bytes, come to at most 223 bytes, which
    // fits the 256-byte page.
    ASSERT_TRUE(WaitFor([&] { return Stored() == longest; })) << "no field is cut off";
}

class VehicleRecordAcrossReconnect : public EitherCarOnPtyFixture {
protected:
    const TVehicleEditorSet& Main() { return Gui->VehicleEditors(); }
};

TEST_P(VehicleRecordAcrossReconnect, TypedFieldsReachTheControllerAndComeBackAfterAReconnect)
{
    Gui->ActivatePage(Gui->tbsInformacjeAuta);
    ASSERT_TRUE(WaitFor([&] { return Main().Vin->Text() == QLatin1String(SimCar::Vin); }));
    // The expected record starts from what the controller holds, so the comparison below also
    // covers the fields nobody typed.
    TInformacjeSamochod expected = StoredRecord(Line);
    expected.Vin = QStringLiteral("WVWZZZ1KZAW000111");
    expected.Make = QStringLiteral("Volvo");
    Type(Main().Vin->LineEdit(), expected.Vin, Qt::Key_Return);
    Type(Main().Make->EditField(), expected.Make, Qt::Key_Tab);
    // Both edits must be present together: the write of the make has to carry the VIN entered just
    // before it.
    EXPECT_TRUE(WaitFor([&] { return StoredRecord(Line) == expected; }))
        << "the controller keeps " << StoredRecord(Line).Make.toStdString() << " / "
        << StoredRecord(Line).Vin.toStdString();

    // The same menu item disconnects and connects. The wait between the clicks makes sure the
    // first has taken effect, so the second opens the link again.
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(Finished(2));
    EXPECT_EQ(Main().Vin->Text(), expected.Vin);
    EXPECT_EQ(Main().Make->Text(), expected.Make);
    // The model was never typed, so it must still be the car's own even though the make is now
    // Volvo.
    EXPECT_EQ(Main().Model->Text(), QLatin1String(SimCar::Model));
}

// Runs the reconnect test once for each value EitherCar() yields, with CarName supplying the name
// shown in the results.
INSTANTIATE_TEST_SUITE_P(Cars, VehicleRecordAcrossReconnect, EitherCar(), CarName);

class VehiclePage : public GuiFixture {};

// The mode is set before the event is raised, so whatever reacts to the event already finds
// archive mode on. Three editors of the page and one of the wizard stand for their sets.
TEST_F(VehiclePage, FileModeDisablesBothSets)
{
    Model().SetArchiveMode(true);
    Raise(ceArchiveLoaded);
    const TVehicleEditorSet& main = Gui->VehicleEditors();
    for (TControl* editor : std::initializer_list<TControl*>{ main.Make, main.Vin, main.Mileage })
        EXPECT_FALSE(editor->Enabled()) << editor->Name().toStdString();
    auto* wizardYear = static_cast<TControl*>(
        Gui->FindComponent(QStringLiteral("CreatorPageVehicleInfo"))->FindComponent(QStringLiteral("edtInfoRok")));
    EXPECT_FALSE(wizardYear->Enabled());
}

TEST_F(VehiclePage, WithoutAConnectionTheRecordChangesAndBothSetsFollow)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Gui->ActivatePage(Gui->tbsInformacjeAuta);
    QLineEdit* code = Gui->VehicleEditors().EngineCode->LineEdit();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("bkd"));
    // The keys go straight to the field instead of through the focus helper, so this test need not
    // wait for an active window. The checks follow at once without WaitFor: with no controller to
    // answer, the record and both sets change while Return is handled. The engine code is put in
    // capitals like the VIN, so "bkd" becomes "BKD".
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(Model().Vehicle().GetVehicleInfo().EngineCode, QStringLiteral("BKD"));
    // The engine code sits on a different wizard page from the VIN, make and model.
    auto* wizardCode = static_cast<TEdit*>(Gui->FindComponent(QStringLiteral("CreatorPageEngineInfo"))
                                               ->FindComponent(QStringLiteral("edtInfoKodSilnika")));
    EXPECT_EQ(wizardCode->Text(), QStringLiteral("BKD"));
}

} // namespace
