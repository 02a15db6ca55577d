// Every way the window writes to the controller, on the paced
// pseudo-terminal: an edit the controller fell silent on and one made while
// the program searches are each named to the user by what the user saw, and
// once the controller answers again the view shows what it stores.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TInformacjeSamochod.h"
#include "controller/archive/TControllerArchives.h"
#include "controller/vehicle/TVehicleRecord.h"
#include "controls/MapTableText.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "controls/TMyStringGrid.h"
#include "controls/TSpinner.h"
#include "controls/TWykres3D.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TWndNozzleCalc.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGraphic.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/Wykres3DProbe.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/QueuedEvents.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimObdModule.h"
#include "tests/support/car/SimCar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

constexpr int Bank1 = 10, FirstThreshold = 16, Algorithm = 63;
constexpr int Bank2 = 4, InjectorType = 9, NozzleDiameter = 11, Features = 118, SecondBank = 0x40,
              IdleCorrection = 0x08, CylinderFlags = 179, CylinderBanks = 191;
constexpr TColor BankChosen = 0x8000;

class UnwrittenWritesOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([this](SimController& Sim) {
            SimCar::Install(Sim);
            AddSecondBank(Sim);
            Fit(Sim);
        });
        Connect();
        Gui->activateWindow();
    }

    // What a car of another kind adds to the controller before it connects.
    virtual void Fit(SimController&) {}

    // The controller drives a second bank, whose RPM corrections are not
    // the first's, and corrects the idle mixture.
    static void AddSecondBank(SimController& Sim)
    {
        QByteArray settings = Sim.Memory().Page(8, 0);
        settings[Features] = static_cast<char>(settings[Features] | SecondBank | IdleCorrection);
        Sim.Memory().SetPage(8, 0, settings);
        Sim.Memory().SetPage(Bank2, 0, QByteArray(Sim.Memory().Page(Bank2, 0).size(), static_cast<char>(100 - 3)));
    }

    // A box that names What with Words of its text, among those shown since
    // From.
    bool Told(std::size_t From, const QString& Words, const QString& What)
    {
        return WaitFor([&] {
            return std::any_of(Dialogs.Messages().begin() + static_cast<std::ptrdiff_t>(From), Dialogs.Messages().end(),
                [&](const ScriptedDialogs::Asked& Asked) {
                    return Asked.text.contains(Words) && Asked.text.contains(QStringLiteral("«%1»").arg(What));
                });
        });
    }

public:
    // ---- the ways of writing, each an edit by the user's own input that
    // changes the view; Step makes each edit another.

    // A cell of the RPM-correction table raised with the keys.
    void StepCorrectionCell(int)
    {
        ShowMapTab(Gui->tbsMapaKorekty->Caption());
        TMyStringGrid* grid = TWykres3DProbe::Grid(*Gui->MapChart().Chart());
        ASSERT_TRUE(WaitFor([&] { return grid->isVisible(); }));
        const int pw = grid->DefaultColWidth() + 1, ph = grid->DefaultRowHeight() + 1;
        constexpr int Column = 6, Row = 12;
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(Column * pw + pw / 2, Row * ph + ph / 2));
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
    }
    bool CorrectionsShown() { return CorrectionCellShown(Bank1); }
    // The fill of the stepped cell, the selection moved off it, is the one
    // of the percentage the controller holds there in Area, in its own row
    // width.
    bool CorrectionCellShown(int Area)
    {
        constexpr int Column = 6, Row = 12;
        TMyStringGrid* grid = TWykres3DProbe::Grid(*Gui->MapChart().Chart());
        const int pw = grid->DefaultColWidth() + 1, ph = grid->DefaultRowHeight() + 1;
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(pw + pw / 2, 25 * ph + ph / 2));
        const int width = Model().ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth];
        const TColor fill = MapTableText::CorrectionCellColor(Stored(Area, (Column - 1) * width + 25 - Row) - 100);
        return grid->grab().toImage().pixelColor(Column * pw + 2, Row * ph + 2)
            == QColor(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF);
    }

    // The top level's threshold typed into the gas-level window.
    void TypeThreshold(int Step)
    {
        TFrmWskaznikPoziomuGazu& window = *Gui->SwitchPanelViews().GasLevel().Window();
        if (!window.isVisible()) {
            MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        QLineEdit* edit = window.Spinners[0]->Edit()->LineEdit();
        QTest::mouseDClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, QString::number((40 + Step) * 0.02, 'f', 2));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    bool ThresholdShown()
    {
        return Gui->SwitchPanelViews().GasLevel().Window()->Spinners[0]->Position() == Stored(8, FirstThreshold);
    }

    // Another control algorithm picked from its list, the settings not saved
    // first.
    void PickAlgorithm(int)
    {
        TKontrolkaNastaw* editor = Gui->SettingEditors().Find(Algorithm, Gui->grdpnlKonfiguracjaInstalacji);
        ASSERT_NE(editor, nullptr);
        QComboBox* list = editor->List()->ComboBox();
        Reveal(list);
        Dialogs.Answer(IDNO);
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
        QTest::keyClick(QApplication::focusWidget(), list->currentIndex() <= 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    bool AlgorithmShown()
    {
        return Gui->SettingEditors().Find(Algorithm, Gui->grdpnlKonfiguracjaInstalacji)->Value() == Stored(Algorithm);
    }

    // ---- the vehicle, the cylinders and the factory settings.

    // Another VIN typed into the vehicle page's record, ended with Enter.
    void TypeVin(int Step)
    {
        Gui->ActivatePage(Gui->tbsInformacjeAuta);
        QLineEdit* vin = Gui->VehicleEditors().Vin->LineEdit();
        ASSERT_TRUE(WaitFor([&] { return vin->isVisible(); }));
        // The click that puts the caret in the field brings its window up.
        Gui->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
        QTest::mouseClick(vin, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WF0AXXGCDABC1234%1").arg(Step));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    bool VinShown()
    {
        QByteArray block;
        Line.WithController([&](SimController& Sim) { block = Sim.Memory().Page(7, 0); });
        TInformacjeSamochod record;
        TVehicleRecord::ParseVehicleInfo(record, reinterpret_cast<const std::uint8_t*>(block.constData()));
        return Gui->VehicleEditors().Vin->Text() == record.Vin;
    }

    // The next distance to the service picked from its list, the list
    // brought up by the dots button when the hours stand in its place.
    void PickServiceDistance(int)
    {
        Gui->ActivatePage(Gui->tbsInformacjeAuta);
        QToolButton* dots = Gui->spdbtnUstawieniePrzegladu->Button();
        ASSERT_TRUE(WaitFor([&] { return dots->isVisible(); }));
        if (!Gui->cbxInfoCzasDoPrzegladu->Visible())
            QTest::mouseClick(dots, Qt::LeftButton, {}, dots->rect().center());
        QComboBox* list = Gui->cbxInfoCzasDoPrzegladu->ComboBox();
        ASSERT_TRUE(list->isVisible());
        const bool last = list->currentIndex() == list->count() - 1;
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
        QTest::keyClick(QApplication::focusWidget(), last ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The hours to the service read as the controller's reminder gives them.
    bool ServiceReminderShown()
    {
        constexpr int Reminder = 120, Hours = 121;
        const int hours = Stored(Hours) | Stored(Hours + 1) << 8;
        const QString shown = Stored(Reminder) == 0
            ? QStringLiteral("-")
            : QString::number(static_cast<int>(std::floor((hours * 3600.0 - Model().OperatingSeconds()) / 3600)));
        return Gui->edtInfoCzasDoPrzegladu->Text() == shown;
    }

    // ---- the map chart's curve and bank copy, the injectors' banks and the
    // nozzle calculator.

    // A tab of the map page, clicked on its tab bar.
    void ShowMapTab(const QString& Caption)
    {
        Gui->activateWindow();
        Gui->ActivatePage(Gui->tbsMapa);
        QTabBar* bar = Gui->pgctrlMapyZakladki->TabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == Caption && bar->currentIndex() != i)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
    TWykres3D& Chart() { return *Gui->MapChart().Chart(); }

    // The 2D view, its plot and scales laid out.
    void Show2D()
    {
        ShowMapTab(QStringLiteral("2D"));
        ASSERT_TRUE(WaitFor([&] { return Chart().isVisible() && TWykres3DProbe::Plot(Chart()).height() > 0; }));
    }
    // A click at the chart, then Up.
    void ClickAndRaise(QPoint At)
    {
        QTest::mouseClick(&Chart(), Qt::LeftButton, {}, At);
        ASSERT_TRUE(Chart().hasFocus());
        QTest::keyClick(&Chart(), Qt::Key_Up);
    }
    // The advanced algorithm's mixture, raised by Up on its scale.
    void RaiseMixture(int)
    {
        Show2D();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Model().Settings[Algorithm], 0) << "the mixture scale is the advanced algorithm's";
        ClickAndRaise(TWykres3DProbe::MixtureScale(Chart()));
    }
    // The mixture scale's knob is filled where the controller's mixture puts
    // it, and nowhere beside.
    bool MixtureShown()
    {
        ShowMapTab(QStringLiteral("2D"));
        constexpr int Mixture = 95;
        // Drawn first: the drawing lays the scales out.
        const QImage image = Chart().grab().toImage();
        const QPoint knob = TWykres3DProbe::MixtureKnobAt(Chart(), Stored(Mixture));
        if (!image.rect().adjusted(0, 4, 0, -5).contains(knob))
            return false;
        const QColor filled = image.pixelColor(knob);
        if (filled != QColor(128, 0, 128) && filled != QColor(255, 160, 0))
            return false;
        for (int dy = -4; dy <= 5; ++dy)
            if ((image.pixelColor(knob + QPoint(0, dy)) == filled) != (dy > -4 && dy < 5))
                return false;
        return true;
    }
    // The advanced algorithm's idle correction, raised by Up on its scale.
    void RaiseIdle(int)
    {
        Show2D();
        ASSERT_FALSE(HasFatalFailure());
        ClickAndRaise(TWykres3DProbe::IdleScale(Chart()));
    }
    // The standard algorithm's multiplier curve, raised whole by Up: a click
    // high in the plot, away from the nodes, picks none.
    void RaiseCurve(int)
    {
        Show2D();
        ASSERT_FALSE(HasFatalFailure());
        const QRect plot = TWykres3DProbe::Plot(Chart());
        ClickAndRaise({ plot.left() + plot.width() * 3 / 4, plot.top() + 2 });
    }
    // The gas pressure correction curve picked on the corrections tab, its
    // first node raised by Up.
    void RaisePressureCurve(int)
    {
        ShowMapTab(Gui->tbsMapaKorekty->Caption());
        ASSERT_TRUE(WaitFor([&] { return TWykres3DProbe::Offered(Chart(), TWykres3D::coGasPressureCurve); }));
        ClickAndRaise(TWykres3DProbe::Centre(Chart(), TWykres3D::coGasPressureCurve));
    }

    // The RPM-correction table with its bank-copy buttons.
    void ShowRpmCorrections()
    {
        ShowMapTab(Gui->tbsMapaKorekty->Caption());
        ASSERT_TRUE(WaitFor([&] { return TWykres3DProbe::Offered(Chart(), TWykres3D::coRpmCorrection); }));
        if (!TWykres3DProbe::Offered(Chart(), TWykres3D::coCopyB1ToB2))
            QTest::mouseClick(&Chart(), Qt::LeftButton, {},
                TWykres3DProbe::Centre(Chart(), TWykres3D::coRpmCorrection));
        ASSERT_TRUE(WaitFor([&] { return TWykres3DProbe::Offered(Chart(), TWykres3D::coCopyB1ToB2); }));
    }
    // Bank 1's RPM corrections copied onto bank 2 by the chart's button, the
    // question answered OK.
    void CopyBank1To2(int)
    {
        ShowRpmCorrections();
        ASSERT_FALSE(HasFatalFailure());
        Dialogs.Answer(IDOK);
        QTest::mouseClick(&Chart(), Qt::LeftButton, {}, TWykres3DProbe::Centre(Chart(), TWykres3D::coCopyB1ToB2));
    }
    // Bank 2, switched to by the table's corner, shows the controller's.
    bool Bank2Shown()
    {
        ShowMapTab(Gui->tbsMapaKorekty->Caption());
        TMyStringGrid* grid = TWykres3DProbe::Grid(Chart());
        if (!grid->isVisible())
            return false;
        if (Chart().ShownRpmCorrectionMap() != Model().Bank2Correction.data())
            QTest::mouseClick(grid, Qt::LeftButton, {},
                QPoint(grid->DefaultColWidth() / 2, grid->DefaultRowHeight() / 2));
        return Chart().ShownRpmCorrectionMap() == Model().Bank2Correction.data() && CorrectionCellShown(Bank2);
    }

    // A setting's editor on the settings page; the wizard has some too.
    TKontrolkaNastaw* SettingsPageEditor(int Index)
    {
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
            if (editor->FSettingIndex == Index && Gui->isAncestorOf(editor) && !Gui->tbsWizard->isAncestorOf(editor))
                return editor;
        return nullptr;
    }

    // The gas injectors' window, opened by the details button of the
    // injector type's editor on the settings page.
    TFrmWtryskiwaczGazowy* InjectorsWindow()
    {
        TFrmWtryskiwaczGazowy* window = Gui->GasInjectors().Window();
        if (window->isVisible())
            return window;
        TKontrolkaNastaw* type = SettingsPageEditor(InjectorType);
        EXPECT_NE(type, nullptr);
        if (type == nullptr)
            return nullptr;
        Reveal(type->DetailsButton());
        QTest::mouseClick(type->DetailsButton(), Qt::LeftButton, {}, type->DetailsButton()->rect().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Where the second cylinder's icon is drawn in the picture, and where
    // a click on the shown picture hits it.
    static constexpr int IconX = 13, IconY = 22;
    static QPoint SecondIconAt(TImage* Picture)
    {
        const TGraphic* graphic = Picture->Picture().Graphic();
        return QPoint(TFrmWtryskiwaczGazowy::IconLeft(1) + IconX - ((graphic->Width() - Picture->Width()) >> 1),
            IconY - ((graphic->Height() - Picture->Height()) >> 1));
    }

    // A click on the second cylinder's icon switches its flag.
    void ClickCylinderIcon(int)
    {
        TFrmWtryskiwaczGazowy* window = InjectorsWindow();
        ASSERT_NE(window, nullptr);
        TImage* picture = window->img4Wtryski;
        ASSERT_TRUE(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, SecondIconAt(picture));
    }
    // The second cylinder's icon is the switched-off one exactly when the
    // controller holds its flag.
    bool CylinderFlagShown() { return CylinderFlagDrawn((Stored(CylinderFlags) & 2) != 0); }
    // Whether the second cylinder's icon is drawn as switched off exactly
    // when Off.
    bool CylinderFlagDrawn(bool Off)
    {
        TFrmWtryskiwaczGazowy* window = InjectorsWindow();
        if (window == nullptr)
            return false;
        const QImage off = Gui->GasInjectors().Icons().Image(0);
        const QImage picture = window->img4Wtryski->Picture().Graphic()->Image();
        const bool drawnOff
            = picture.pixel(TFrmWtryskiwaczGazowy::IconLeft(1) + IconX, IconY) == off.pixel(IconX, IconY);
        return drawnOff == Off;
    }

    // A click on the bank the second cylinder is not shown in.
    void ClickOtherBank(int)
    {
        TFrmWtryskiwaczGazowy* window = InjectorsWindow();
        ASSERT_NE(window, nullptr);
        TPanel* other = window->pnlBank2WG[1]->Color() == BankChosen ? window->pnlBank1WG[1] : window->pnlBank2WG[1];
        ASSERT_TRUE(other->isVisible());
        QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    }
    bool CylinderBankShown()
    {
        TFrmWtryskiwaczGazowy* window = InjectorsWindow();
        if (window == nullptr)
            return false;
        const bool second = (Stored(CylinderBanks) & 2) != 0;
        return window->pnlBank2WG[1]->Color() == (second ? BankChosen : clBtnFace)
            && window->pnlBank1WG[1]->Color() == (second ? clBtnFace : BankChosen);
    }

    // The factory settings asked for from the controller menu, and
    // confirmed.
    void AskFactorySettings(int)
    {
        Dialogs.Answer(IDOK);
        MenuClicks::Click(Gui->Nastawyfabryczne1);
    }
    // A way of writing: the edit by the user's own input, Step making each
    // edit another, and whether the view shows what the controller holds.
    template <class TFixture>
    struct TPathOf {
        const char* name;
        // What the user saw edited.
        QString named;
        void (TFixture::*edit)(int Step);
        bool (TFixture::*shown)();
    };
    // Each way's edit the silent controller never confirms is named once the
    // link gives up on it, one made while the program searches is named at
    // once, and the view shows what the controller holds once it answers.
    template <class TFixture>
    void EachIsNamed(std::span<const TPathOf<TFixture>> Paths)
    {
        auto* self = static_cast<TFixture*>(this);
        for (const TPathOf<TFixture>& path : Paths) {
            SCOPED_TRACE(path.name);
            // An edit the silent controller never confirms: named once the link
            // gives up on it.
            std::size_t from = Dialogs.Messages().size();
            Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
            (self->*path.edit)(0);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(Told(from, QStringLiteral("подтвердил"), path.named));
            ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));

            // One made while the program searches goes nowhere, and says so.
            from = Dialogs.Messages().size();
            (self->*path.edit)(1);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(Told(from, QStringLiteral("не отвечает"), path.named));

            Line.WithController([](SimController& Sim) { Sim.Faults().Recover(); });
            ASSERT_TRUE(LiveDataFlow());
            EXPECT_TRUE(WaitFor([&] { return (self->*path.shown)(); }));
        }
    }

    // The nozzle calculator opened by the details button of the nozzle
    // editor, another injector picked and its proposal applied.
    void ApplyNozzle(int)
    {
        if (!WndNozzleCalc) {
            WndNozzleCalc = new TWndNozzleCalc(nullptr);
            Gui->BindSideWindows();
        }
        if (!WndNozzleCalc->isVisible()) {
            TKontrolkaNastaw* nozzle = SettingsPageEditor(NozzleDiameter);
            ASSERT_NE(nozzle, nullptr);
            Reveal(nozzle);
            QTest::mouseClick(nozzle->DetailsButton(), Qt::LeftButton, {}, nozzle->DetailsButton()->rect().center());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));
        }
        // The engine's mode and fuel, then the first injector further down
        // the list whose proposal is another than the controller's and the
        // last one's.
        for (TComboBox* box : { WndNozzleCalc->ComboBox2, WndNozzleCalc->ComboBox3 })
            if (box->ItemIndex() < 0) {
                box->ComboBox()->setFocus();
                QTest::keyClick(box->ComboBox(), Qt::Key_Down);
            }
        const QString before = WndNozzleCalc->Edit1->Text();
        const auto proposed
            = [] { return static_cast<int>(std::lround(WndNozzleCalc->Edit1->Text().toDouble() * 10)); };
        QComboBox* injectors = WndNozzleCalc->ComboBox1->ComboBox();
        injectors->setFocus();
        do
            QTest::keyClick(injectors, Qt::Key_Down);
        while ((WndNozzleCalc->Edit1->Text() == before || proposed() == Stored(NozzleDiameter))
            && injectors->currentIndex() + 1 < injectors->count());
        ASSERT_NE(WndNozzleCalc->Edit1->Text(), before);
        ASSERT_NE(proposed(), Stored(NozzleDiameter));
        QPushButton* apply = WndNozzleCalc->Button2->Button();
        QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
    }
    bool NozzleShown() { return SettingsPageEditor(NozzleDiameter)->Value() == Stored(NozzleDiameter); }
    // The calculator is the program's own window, made at start.
    struct TNozzleWindow {
        ~TNozzleWindow()
        {
            delete WndNozzleCalc;
            WndNozzleCalc = nullptr;
        }
    } NozzleWindow;

    // A byte the controller holds.
    int Stored(int Area, int Offset)
    {
        int value = -1;
        Line.WithController(
            [&](SimController& Sim) { value = static_cast<unsigned char>(Sim.Memory().Page(Area, 0).at(Offset)); });
        return value;
    }
    using GuiOnPtyFixture::Stored;
    QByteArray StoredPage(int Area)
    {
        QByteArray page;
        Line.WithController([&](SimController& Sim) { page = Sim.Memory().Page(Area, 0); });
        return page;
    }

    ScriptedDialogs Dialogs;
};

TEST_F(UnwrittenWritesOnPty, EveryWriteThatNeverReachedTheControllerIsNamed)
{
    using TPath = TPathOf<UnwrittenWritesOnPty>;
    const TPath paths[] = {
        { "RPM-correction cell", QStringLiteral("Коррекция по оборотам"), &UnwrittenWritesOnPty::StepCorrectionCell,
            &UnwrittenWritesOnPty::CorrectionsShown },
        { "gas-level threshold", QStringLiteral("Уровень газа 4"), &UnwrittenWritesOnPty::TypeThreshold,
            &UnwrittenWritesOnPty::ThresholdShown },
        // Before the algorithm's row: an algorithm change the silent controller
        // took without answering leaves it on the standard one, with no scale.
        { "mixture on the 2D view", QStringLiteral("Смесь"), &UnwrittenWritesOnPty::RaiseMixture,
            &UnwrittenWritesOnPty::MixtureShown },
        { "control algorithm", QStringLiteral("Алгоритм управления"), &UnwrittenWritesOnPty::PickAlgorithm,
            &UnwrittenWritesOnPty::AlgorithmShown },
        { "vehicle record", QStringLiteral("Данные автомобиля"), &UnwrittenWritesOnPty::TypeVin,
            &UnwrittenWritesOnPty::VinShown },
        { "service reminder", QStringLiteral("Расстояние до сервиса [км]"), &UnwrittenWritesOnPty::PickServiceDistance,
            &UnwrittenWritesOnPty::ServiceReminderShown },
        { "cylinder flag", QStringLiteral("Информация о газовой установке"), &UnwrittenWritesOnPty::ClickCylinderIcon,
            &UnwrittenWritesOnPty::CylinderFlagShown },
        { "cylinder bank", QStringLiteral("Информация о газовой установке"), &UnwrittenWritesOnPty::ClickOtherBank,
            &UnwrittenWritesOnPty::CylinderBankShown },
        { "factory settings", QStringLiteral("Заводские настройки"), &UnwrittenWritesOnPty::AskFactorySettings,
            &UnwrittenWritesOnPty::AlgorithmShown },
        { "bank 1 copied to bank 2", QStringLiteral("Коррекция по оборотам"), &UnwrittenWritesOnPty::CopyBank1To2,
            &UnwrittenWritesOnPty::Bank2Shown },
        { "nozzle calculator", QStringLiteral("Калькулятор форсунок"), &UnwrittenWritesOnPty::ApplyNozzle,
            &UnwrittenWritesOnPty::NozzleShown },
    };
    EachIsNamed<UnwrittenWritesOnPty>(paths);
}

// The picture answers the click itself: a user who sees nothing change
// clicks again and switches the cylinder back.
TEST_F(UnwrittenWritesOnPty, ACylinderClickedOnItsPictureIsDrawnAsSwitchedAtOnce)
{
    for (const bool off : { true, false }) {
        SCOPED_TRACE(off ? "switched off" : "switched on again");
        ClickCylinderIcon(0);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Model().GetCylinderFlag(1), off);
        EXPECT_TRUE(CylinderFlagDrawn(off));
        ASSERT_TRUE(WaitFor([&] { return ((Stored(CylinderFlags) & 2) != 0) == off; }));
        EXPECT_TRUE(CylinderFlagShown());
    }
}

// The OBD protocol window on either way the program reads OBD, the car's
// only one: the controller's own (1) or the OBD module (2).
class UnwrittenObdWritesOnPty : public UnwrittenWritesOnPty, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        UnwrittenWritesOnPty::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitFor([&] { return Model().Obd().Mode == GetParam() && Writable(); }));
    }
    void Fit(SimController& Sim) override
    {
        constexpr int EcuByHand = 199, ObdKind = 2;
        QByteArray block = Sim.Identification();
        block[ObdKind] = static_cast<char>(GetParam() == 1 ? block[ObdKind] | 2 : block[ObdKind] & ~2);
        Sim.SetIdentification(block);
        // The ECU is chosen by hand: its address can be typed.
        if (GetParam() == 1) {
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[EcuByHand] = 1;
            Sim.Memory().SetPage(8, 0, settings);
            Sim.AddObdSide(&Side);
        } else {
            Side.Settings[EcuByHand] = 1;
            Side.Streams = true;
            Sim.SetObdModule(&Side);
        }
    }
    void TearDown() override
    {
        UnwrittenWritesOnPty::TearDown();
        Line.WithController([](SimController& Sim) { Sim.SetObdModule(nullptr); });
    }

public:
    // The protocol window, opened by the details button of the OBD
    // protocol's editor.
    TFrmProtokolOBD& ProtocolWindow()
    {
        TFrmProtokolOBD& window = *Gui->FrmProtokolOBD;
        if (window.isVisible())
            return window;
        TKontrolkaNastaw* protocol = Gui->SettingEditors().Find(ObdProtocol);
        EXPECT_NE(protocol, nullptr);
        if (protocol == nullptr)
            return window;
        Reveal(protocol->DetailsButton());
        QTest::mouseClick(protocol->DetailsButton(), Qt::LeftButton, {}, protocol->DetailsButton()->rect().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }
    // Text typed into an edit of the window, then its «Записать» clicked.
    void TypeAndWrite(TEdit* Edit, const QString& Text, QWidget* Write)
    {
        ASSERT_TRUE(WaitFor([&] { return Edit->isEnabled(); }));
        QTest::mouseClick(Edit->LineEdit(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), Text);
        ASSERT_TRUE(Write->isEnabled());
        QTest::mouseClick(Write, Qt::LeftButton);
    }
    // A byte of the block that holds the OBD settings on this way.
    int StoredObd(int Address)
    {
        if (GetParam() == 1)
            return Stored(Address);
        int value = -1;
        Line.WithController([&](SimController&) { value = static_cast<unsigned char>(Side.Settings.at(Address)); });
        return value;
    }

    void TypeUserPid(int Step)
    {
        TFrmProtokolOBD& window = ProtocolWindow();
        TypeAndWrite(window.edtUserPid[0], QString::number(0x21 + Step, 16), window.btnZapisz->Inner());
    }
    // The window takes edits: the OBD side answered on the car's way. The
    // controller falling silent before that leaves them closed.
    bool Writable() const
    {
        return Gui->FrmProtokolOBD->btnZapisz->isEnabled() && Gui->FrmProtokolOBD->edtAdresECU->isEnabled();
    }
    // Each row ends with the window as the next row finds it.
    bool UserPidShown()
    {
        return Writable()
            && Gui->FrmProtokolOBD->edtUserPid[0]->Text()
            == QStringLiteral("%1").arg(StoredObd(UserPids), 2, 16, QLatin1Char('0')).toUpper();
    }

    void TypeEcuAddress(int Step)
    {
        TFrmProtokolOBD& window = ProtocolWindow();
        TypeAndWrite(window.edtAdresECU, QStringLiteral("7E%1").arg(Step), window.spdbtnZapiszAdresECU->Inner());
        // Shown as written, refused or not, until the next read: never the
        // address of a block the way does not read.
        EXPECT_EQ(window.edtAdresECU->Text(), QStringLiteral("000007E%1").arg(Step));
    }
    bool EcuAddressShown()
    {
        std::uint32_t stored = 0;
        for (int i = 3; i >= 0; --i)
            stored = stored << 8 | static_cast<std::uint32_t>(StoredObd(EcuAddress + i));
        return Writable()
            && Gui->FrmProtokolOBD->edtAdresECU->Text()
            == QStringLiteral("%1").arg(stored, 8, 16, QLatin1Char('0')).toUpper();
    }

    static constexpr int ObdProtocol = 192, EcuAddress = 200, UserPids = 208;
    SimObdModule Side{ static_cast<std::uint8_t>(GetParam() == 1 ? 5 : 6) };
};

TEST_P(UnwrittenObdWritesOnPty, EveryWriteOfTheProtocolWindowThatNeverReachedItIsNamed)
{
    using TPath = TPathOf<UnwrittenObdWritesOnPty>;
    const TPath paths[] = {
        { "user PID", QStringLiteral("PID пользователя 0"), &UnwrittenObdWritesOnPty::TypeUserPid,
            &UnwrittenObdWritesOnPty::UserPidShown },
        { "ECU address", QStringLiteral("Адрес ECU"), &UnwrittenObdWritesOnPty::TypeEcuAddress,
            &UnwrittenObdWritesOnPty::EcuAddressShown },
    };
    EachIsNamed<UnwrittenObdWritesOnPty>(paths);
}

INSTANTIATE_TEST_SUITE_P(BothWays, UnwrittenObdWritesOnPty, ::testing::Values(1, 2),
    [](const ::testing::TestParamInfo<int>& Info) { return Info.param == 1 ? "Controller" : "ObdModule"; });

// An archive upload the silent controller cut off is told in one box, by
// the parts that may not be written, not setting by setting.
TEST_F(UnwrittenWritesOnPty, AnUploadTheLinkCutIsToldOnceByItsParts)
{
    const QString file = Folder.filePath(QStringLiteral("upload.Set"));
    ASSERT_TRUE(Model().Archives().WriteArchive(0, file));
    Dialogs.AnswerFile(file);
    const std::size_t from = Dialogs.Messages().size();
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    MenuClicks::Click(Gui->menuSzybkieWgrywanieUstawien1);
    ASSERT_TRUE(Gui->FrmWgrywanieUstawienPostep->isVisible());
    ASSERT_TRUE(Told(from, QStringLiteral("Загрузка архива прервалась"), QStringLiteral("Настройки")));
    EXPECT_FALSE(Gui->FrmWgrywanieUstawienPostep->isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), from + 1) << Dialogs.Messages().back().text.toStdString();
    EXPECT_LT(Dialogs.Messages().back().text.size(), 400);
}

// What a key changes on a curve is one edit: one Up while the program
// searches is told in one box.
TEST_F(UnwrittenWritesOnPty, OneKeyOnACurveWhileSearchingIsToldOnce)
{
    constexpr int Standard = 0;
    struct TKey {
        const char* name;
        QString named;
        void (UnwrittenWritesOnPty::*edit)(int Step);
        // The algorithm the curve belongs to: the controller's or another.
        std::optional<int> algorithm;
    };
    const TKey keys[] = {
        { "mixture", QStringLiteral("Смесь"), &UnwrittenWritesOnPty::RaiseMixture, {} },
        { "idle correction", QStringLiteral("Хол. ход"), &UnwrittenWritesOnPty::RaiseIdle, {} },
        { "gas pressure curve", QStringLiteral("Коррекция по давлению газа"), &UnwrittenWritesOnPty::RaisePressureCurve,
            {} },
        { "2D multiplier curve", QStringLiteral("Множитель"), &UnwrittenWritesOnPty::RaiseCurve, Standard },
    };
    for (const TKey& key : keys) {
        SCOPED_TRACE(key.name);
        if (key.algorithm && Model().Settings[Algorithm] != *key.algorithm) {
            // Connected again, the program shows the curves of the
            // controller's algorithm.
            Store(Algorithm, *key.algorithm);
            MenuClicks::Click(Gui->menuPolaczRozlacz);
            ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
            MenuClicks::Click(OfferThePtyPort());
            ASSERT_TRUE(LiveDataFlow());
            ASSERT_EQ(Model().Settings[Algorithm], *key.algorithm);
            // The view as it was seen while the controller answered.
            Show2D();
            ASSERT_TRUE(RunQueuedEvents());
            ASSERT_TRUE(RequestsPass(3));
        }
        Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
        ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));
        const std::size_t from = Dialogs.Messages().size();
        (this->*key.edit)(0);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Told(from, QStringLiteral("не отвечает"), key.named));
        ASSERT_TRUE(RunQueuedEvents());
        EXPECT_EQ(Dialogs.Messages().size(), from + 1) << Dialogs.Messages().back().text.toStdString();
        Line.WithController([](SimController& Sim) { Sim.Faults().Recover(); });
        ASSERT_TRUE(LiveDataFlow());
    }
}

// What the chart mends of its own as it draws, as the curve's end moved to
// the range the controller uses, is no edit of the user's: the 2D view first
// drawn while the program searches tells only of the key the user pressed.
TEST_F(UnwrittenWritesOnPty, TheChartsOwnMendsAreNoEditToTell)
{
    constexpr int Standard = 0;
    Store(Algorithm, Standard);
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
    MenuClicks::Click(OfferThePtyPort());
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_EQ(Model().Settings[Algorithm], Standard);
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));
    const std::size_t from = Dialogs.Messages().size();
    Show2D();
    ASSERT_FALSE(HasFatalFailure());
    // The drawing, what it sent once drawn, and a box for that.
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(Dialogs.Messages().size(), from) << Dialogs.Messages().back().text.toStdString();
    RaiseCurve(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Told(from, QStringLiteral("не отвечает"), QStringLiteral("Множитель")));
}

// A copy of the banks made while the program searches goes nowhere: bank 2
// goes on showing what the controller holds, and the controller keeps it
// once it answers again.
TEST_F(UnwrittenWritesOnPty, ABankCopiedWhileSearchingLeavesBank2AsTheControllerHoldsIt)
{
    ASSERT_TRUE(WaitFor([&] { return Bank2Shown(); }));
    ASSERT_FALSE(CorrectionCellShown(Bank1)) << "the banks differ";
    const QByteArray bank2 = StoredPage(Bank2);
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; }));
    const std::size_t from = Dialogs.Messages().size();
    CopyBank1To2(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Told(from, QStringLiteral("не отвечает"), QStringLiteral("Коррекция по оборотам")));
    EXPECT_TRUE(Bank2Shown());

    Line.WithController([](SimController& Sim) { Sim.Faults().Recover(); });
    ASSERT_TRUE(LiveDataFlow());
    ASSERT_TRUE(RequestsPass(10));
    EXPECT_EQ(StoredPage(Bank2), bank2);
}

} // namespace
