// The language menu and the re-translation of everything open: a click on a
// language's item brings every window into that language.
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyButton.h"
#include "controls/TWykres3D.h"
#include "foundation/LanguageFile.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TFirmwareUploadStart.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TUpdateDownload.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/wizard/TCreatorPageOutputControl.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

namespace {

// Base of the language tests. It finds and clicks the items of the language menu, gathers the
// texts a window shows, and looks among them for ones that do not belong to the chosen language.
// The check relies on the two embedded language files themselves, so it needs no list of expected
// texts for each window.
class LanguageMenu : public GuiFixture {
protected:
    // Items are found by their tag, which holds the language's number, so neither their order nor
    // their captions matter. Null when the menu has no such language.
    TMenuItem* Item(int Id) const
    {
        for (int index = 0; index < Gui->menuJezyk->Count(); ++index)
            if (Gui->menuJezyk->Items(index)->Tag() == Id)
                return Gui->menuJezyk->Items(index);
        return nullptr;
    }
    // The user opens the language menu and clicks the language's item.
    void Choose(int Id)
    {
        ASSERT_NE(Item(Id), nullptr);
        MenuClicks::Click(Item(Id));
        // An open popup takes the mouse input for itself, so the menu has to be gone before a test
        // clicks anything else.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->menuJezyk->SubMenu()->isVisible(); }, 30000));
    }
    // The text checks skip widgets that are not visible, so a test that reads the main window's
    // texts must show it first or it would check nothing.
    void ShowWindow()
    {
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    // The caption of a form row: the label left of the control, on its line.
    static QString CaptionBeside(const TControl* Control)
    {
        // The label is looked for among the control's siblings by an equal Top alone; the first
        // match in child order wins. Without one the result is empty, which makes the caller's
        // comparison fail.
        for (QObject* child : Control->Parent()->children())
            if (auto* label = dynamic_cast<TLabel*>(child); label && label->Top() == Control->Top())
                return label->Caption();
        return {};
    }
    // Every text a user can see in the window, each with the name of the
    // widget that shows it: captions, hints, button, edit, list and tab
    // texts, and the headings of the grids.
    static QStringList VisibleTexts(QWidget* Window)
    {
        QStringList found;
        auto add = [&](const QWidget* widget, const QString& text) {
            if (!text.isEmpty())
                found << widget->objectName() + QStringLiteral(": ") + text;
        };
        // The search covers the window's descendants but not the window itself, so its title is
        // not among the texts and is checked separately by the tests.
        for (QWidget* widget : Window->findChildren<QWidget*>()) {
            // A widget counts as visible only if all its parents are shown too. Texts on a page
            // behind another tab are therefore missed, which is why the callers bring each page to
            // the front in turn.
            if (!widget->isVisible())
                continue;
            if (auto* control = dynamic_cast<TControl*>(widget)) {
                add(widget, control->Caption());
                add(widget, control->Hint());
            }
            // Row 0 holds the headings; the cells below it are data and are not gathered.
            if (auto* grid = dynamic_cast<TAdvStringGrid*>(widget))
                for (int col = 0; col < grid->ColCount(); ++col)
                    add(widget, grid->Cells(col, 0));
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                add(widget, button->text());
            if (auto* line = qobject_cast<QLineEdit*>(widget))
                add(widget, line->text());
            // The entries of a list are gathered even while it is closed, since the user sees them
            // on dropping it down.
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int item = 0; item < combo->count(); ++item)
                    add(widget, combo->itemText(item));
            if (auto* tabs = qobject_cast<QTabBar*>(widget))
                for (int tab = 0; tab < tabs->count(); ++tab)
                    add(widget, tabs->tabText(tab));
        }
        return found;
    }
    // The texts that hold a mark of a text the language lacks, or letters or
    // words only the other language writes: a text left from before the
    // switch, or one never translated.
    static std::string Faults(QWidget* Window, int Language) { return Faults(VisibleTexts(Window), Language); }
    static std::string Faults(const QStringList& Texts, int Language)
    {
        // Matches a number in square brackets followed by a space, a hyphen and a word character,
        // as in "[017] -s".
        static const QRegularExpression mark(QStringLiteral(R"(\[\d+\] -\w)"));
        // These letters belong to the Russian alphabet and not to the Ukrainian one; the next
        // pattern holds the opposite set. One such letter is enough to give a text away.
        static const QRegularExpression russianOnly(QStringLiteral("[ыэъёЫЭЪЁ]"));
        static const QRegularExpression ukrainianOnly(QStringLiteral("[іїєґІЇЄҐ]"));
        const bool russian = Language == TModulJezyka::LanguageRussian;
        const QRegularExpression& other = russian ? ukrainianOnly : russianOnly;
        // Built once, on the first call, and kept for the whole run: each set needs both language
        // files read and split into words, and this function is called for every page and window.
        static const std::set<QString> russianWords = OnlyWords(TModulJezyka::LanguageRussian);
        static const std::set<QString> ukrainianWords = OnlyWords(TModulJezyka::LanguageUkrainian);
        const std::set<QString>& otherWords = russian ? ukrainianWords : russianWords;
        QStringList faults;
        // Three tests, any of which condemns a text. The letters alone are not enough: "Состояние"
        // has none that Ukrainian lacks, and only the word list shows that it is Russian.
        for (const QString& text : Texts) {
            const QStringList words = Words(text);
            if (mark.match(text).hasMatch() || other.match(text).hasMatch()
                || std::any_of(words.begin(), words.end(), [&](const QString& w) { return otherWords.count(w); }))
                faults << text;
        }
        // An empty result means no fault, so the callers compare with "", and a failing test
        // prints the offending texts together with their widgets' names.
        return faults.join(QLatin1Char('\n')).toStdString();
    }
    // The Cyrillic words of a text, in lower case.
    static QStringList Words(const QString& Text)
    {
        // Both forms of the apostrophe belong to a word, as Ukrainian writes them inside words:
        // "Ім'я" stays one word instead of becoming two fragments.
        static const QRegularExpression word(QStringLiteral("[\\x{0400}-\\x{04FF}'’]+"));
        QStringList words;
        // Lower case makes a word at the start of a caption equal to the same word in the middle
        // of a sentence.
        for (auto match = word.globalMatch(Text); match.hasNext();)
            words << match.next().captured().toLower();
        return words;
    }
    // The words of a language's file that the other language's file never
    // writes: "Состояние" beside "Стан", "История" beside "Історія".
    static std::set<QString> OnlyWords(int Language)
    {
        // Collects the words of one language file. Only the values of key lines count, so section
        // names, comments and other lines add nothing. A file that cannot be loaded is reported as
        // a failure, as an empty vocabulary would make the comparison meaningless.
        const auto vocabulary = [](int Id) {
            std::set<QString> words;
            QStringList lines;
            EXPECT_TRUE(TModulJezyka().LoadResourceText(Id, &lines));
            for (const QString& line : lines)
                if (const LanguageFile::TLine parsed = LanguageFile::ParseLine(line);
                    parsed.Kind == LanguageFile::TLine::Key)
                    for (const QString& word : Words(parsed.Value))
                        words.insert(word);
            return words;
        };
        const std::set<QString> own = vocabulary(Language);
        const std::set<QString> other
            = vocabulary(Language == TModulJezyka::LanguageRussian ? TModulJezyka::LanguageUkrainian
                                                                   : TModulJezyka::LanguageRussian);
        std::set<QString> only;
        // Both ranges must be sorted for this, which std::set guarantees. Words common to both
        // files drop out, since seeing one says nothing about the language of a text.
        std::set_difference(own.begin(), own.end(), other.begin(), other.end(), std::inserter(only, only.end()));
        return only;
    }
};

TEST_F(LanguageMenu, OffersTheEmbeddedLanguagesWithTheirFlags)
{
    ASSERT_EQ(Gui->menuJezyk->Count(), 2);
    EXPECT_EQ(Item(TModulJezyka::LanguageRussian)->Caption(), QStringLiteral("Russian (Pусский)"));
    EXPECT_EQ(Item(TModulJezyka::LanguageRussian)->ImageIndex(), 5);
    EXPECT_EQ(Item(TModulJezyka::LanguageUkrainian)->Caption(), QStringLiteral("Ukrainian (Українська)"));
    EXPECT_EQ(Item(TModulJezyka::LanguageUkrainian)->ImageIndex(), 19);
    EXPECT_EQ(Item(TModulJezyka::LanguageRussian)->Owner(), Gui->menuJezyk) << "the form's translation passes them by";

    // The flags: white over blue over red, blue over yellow.
    const QImage russian = Gui->imglstFlagi->Image(5), ukrainian = Gui->imglstFlagi->Image(19);
    // The sampled column and height are taken from the Russian flag and used for the other images
    // as well.
    const int x = russian.width() / 2, h = russian.height();
    // Rows are sampled inside the stripes and compared by colour rather than by exact value, so
    // shading does not matter. In an image 16 pixels high these are rows 5 and 8 for white against
    // blue, and row 11 for red.
    EXPECT_GT(qGray(russian.pixel(x, h / 4 + 1)), qGray(russian.pixel(x, h / 2)));
    EXPECT_GT(qRed(russian.pixel(x, h * 3 / 4 - 1)), qBlue(russian.pixel(x, h * 3 / 4 - 1)));
    // One row in the upper part and one in the lower: blue outweighs red in the first, and red
    // outweighs blue in the yellow of the second.
    EXPECT_GT(qBlue(ukrainian.pixel(x, h / 3)), qRed(ukrainian.pixel(x, h / 3)));
    EXPECT_GT(qRed(ukrainian.pixel(x, h * 2 / 3)), qBlue(ukrainian.pixel(x, h * 2 / 3)));
    EXPECT_EQ(qAlpha(Gui->imglstFlagi->Image(4).pixel(x, h / 2)), 0) << "a language not embedded has no flag";
}

TEST_F(LanguageMenu, AFirstStartInUkrainianTranslatesTheWindow)
{
    // The fixture has already created the window, so the stored language has to be taken up when
    // the window is shown. The store that writes it lives only for this statement and is gone by
    // then.
    OpenKey()->WriteInteger("0", TModulJezyka::LanguageUkrainian);
    ShowWindow();
    EXPECT_EQ(Gui->LanguageModule()->CurrentLanguage(), TModulJezyka::LanguageUkrainian);
    EXPECT_TRUE(Item(TModulJezyka::LanguageUkrainian)->Checked());
    EXPECT_FALSE(Item(TModulJezyka::LanguageRussian)->Checked());
    EXPECT_EQ(Gui->tbsWizard->Caption(), QStringLiteral("Майстер налаштування"));
    EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemText(0), QStringLiteral("Вимк."));
    // The OBD ways keep their own names, no text of another menu item.
    EXPECT_EQ(Gui->ObdHandling().menuOBDConnECU->Caption(), QStringLiteral("ECU"));
    EXPECT_EQ(Gui->ObdHandling().menuOBDConnScanner->Caption(), QStringLiteral("Scanner PELM-OBD"));
}

// Opens the windows first and then switches to Ukrainian and back to Russian. After each switch it
// compares chosen texts with expected words, other texts with the language module, and scans all
// that is visible for remains of the other language.
TEST_F(LanguageMenu, EveryOpenWindowFollowsTheLanguageBothWays)
{
    ShowWindow();
    TForm* windows[] = { Gui->FrmFiltrObrotow, Gui->FrmTypWtrysku, Gui->FrmAdaptacja, Gui->FrmDzwiekPrzelaczenia,
        Gui->FrmOpoznieniePrzelaczenia, Gui->FrmSzybkiStart, Gui->FrmTypSilnika, Gui->FrmPodrzewanieWtryskiwaczy,
        Gui->FrmOpcjePrzyspieszenia, Gui->FrmDotryskiBenzynowe, Gui->FrmOscyloskop, Gui->FrmSposobObslugiObd,
        Gui->FrmUstawieniaWykresu, Gui->FrmProtokolOBD, Gui->MessageHistoryWindow(), Gui->GasInjectors().Window(),
        Gui->SwitchPanelViews().GasLevel().Window(), Gui->ChangeHistory().Window(), Gui->OperatingLog().Window(),
        &Gui->SupportReport().Form(), &Gui->UpdateDownload().Window() };
    // All are open before the first switch, so this test covers translation in place; a window
    // that is hidden during the switch has a test of its own.
    for (TForm* window : windows)
        window->Show();
    // Chosen before the change handler is attached, so this selection is not counted. Refilling
    // the list in another language must then keep index 3 and stay silent.
    Gui->cbxInfoCzasDoPrzegladu->SetItemIndex(3);
    struct TCounter {
        int Changes = 0;
        QStringList Log;
        void Changed(TObject*) { ++Changes; }
        void Logged(const QString& Text, std::uint32_t) { Log << Text; }
    } counter;
    Gui->cbxInfoCzasDoPrzegladu->OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    Model().SetLogHandler(TControllerLogHandler(&counter, &TCounter::Logged));

    // Texts no scan of the open windows reaches: hints, a dialog's filter,
    // the heading of a hidden grid, the chart's painted labels.
    const TModulJezyka& language = *Gui->LanguageModule();
    const auto* injection = Gui->GasInjectors().InjectionTimePanels().front();
    const auto* gasLevel = Gui->SwitchPanelViews().GasLevel().Window()->TabSet1->Bar();
    // Each entry pairs a way to read a text with the section and key it should come from. The
    // reader is a function, so the text is fetched anew after every switch instead of being stored
    // before it.
    struct Shown {
        const char* what;
        std::function<QString()> shown;
        const char* section;
        const char* key;
    };
    const Shown texts[] = {
        { "gas time hint", [&] { return injection->Bar2()->NamePanel()->Hint(); }, "10", "001" },
        { "injector hint", [&] { return injection->CheckBox()->Hint(); }, "10", "002" },
        { "service button hint", [&] { return Gui->spdbtnUstawieniePrzegladu->Hint(); }, "6", "017001" },
        { "ECU address button", [&] { return Gui->FrmProtokolOBD->spdbtnZapiszAdresECU->Button()->text(); }, "6",
            "026800" },
        { "firmware filter", [&] { return Gui->FirmwareUpload().Filter().section(QStringLiteral(" ("), 0, 0); }, "6",
            "039000" },
        { "gas-level tab", [&] { return gasLevel->tabText(0); }, "9", "01500" },
        { "switch-panel tab", [&] { return gasLevel->tabText(1); }, "6", "035000" },
        { "errors heading", [&] { return Gui->ErrorsPage().advsgridBledyZarejestrowane->Cells(3, 0); }, "10", "088" },
        { "firmware heading", [&] { return Gui->FirmwarePage().AdvStringGrid1->Cells(1, 0); }, "10", "038" },
        { "map chart label", [&] { return Gui->MapChart().Chart()->FTexts[0]; }, "19", "1" },
        { "settings tab", [&] { return Gui->pgctrlUstawienia->Pages(1)->Caption(); }, "6", "093500" },
    };

    struct Step {
        int language;
        const char* wizard;
        const char* off;
        const char* next;
        const char* historyNumber;
        const char* customer;
        const char* engineSpeed;
    };
    // Ukrainian has to come first: the window starts in Russian, and choosing the language already
    // shown does nothing, so neither the log entry nor the translation would follow.
    for (const Step& step : { Step{ TModulJezyka::LanguageUkrainian, "Майстер налаштування", "Вимк.", "Далі >>", "№",
                                  "Ім'я та прізвище", "Оберти двигуна" },
             Step{ TModulJezyka::LanguageRussian, "Мастер настройки", "Выкл.", "Далее >>", "№", "Имя и фамилия",
                 "Обороты двигателя" } }) {
        SCOPED_TRACE(step.language);
        // Shown again in each pass, because the switch of the pass before has hidden it.
        Gui->FrmNastawaPomoc->Show();
        // Emptied right before the choice, so the comparison below proves exactly one entry for
        // each switch. That entry's text is the same whichever language is chosen.
        counter.Log.clear();
        Choose(step.language);
        EXPECT_EQ(counter.Log, QStringList{ QStringLiteral("Zmiana języka") });
        EXPECT_FALSE(Gui->FrmNastawaPomoc->isVisible()) << "a setting's help goes";
        EXPECT_EQ(Gui->LanguageModule()->CurrentLanguage(), step.language);
        EXPECT_TRUE(Item(step.language)->Checked());
        EXPECT_EQ(Gui->tbsWizard->Caption(), QString::fromUtf8(step.wizard));
        EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemText(0), QString::fromUtf8(step.off));
        EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemIndex(), 3) << "the choice stays";
        EXPECT_EQ(Gui->WizardView().Next()->Caption(), QString::fromUtf8(step.next));
        // The module's name is a product name and reads the same in both languages; the two checks
        // after it tie the other places that mention it to this caption.
        EXPECT_EQ(Gui->tbsModulOBD->Caption(), QStringLiteral("Scanner PELM-OBD"));
        EXPECT_EQ(Gui->FrmSposobObslugiObd->btnWyborModul->Caption(), Gui->tbsModulOBD->Caption())
            << "the choice names the module as its tab does";
        EXPECT_EQ(Gui->ObdHandling().menuOBDConnScanner->Caption(), Gui->tbsModulOBD->Caption())
            << "so does the OBD menu's entry";
        EXPECT_EQ(Gui->MessageHistoryWindow()->sgridHistoriaKomunikatow->Cells(0, 0),
            QString::fromUtf8(step.historyNumber));
        // Each window carries the number of its title in its tag, so one loop can check them all
        // against the language module.
        for (const TForm* window : windows)
            EXPECT_EQ(window->Caption(), Gui->LanguageModule()->GetWindowTitle(window->Tag()))
                << window->objectName().toStdString();
        EXPECT_EQ(CaptionBeside(Gui->edtImieNazwisko), QString::fromUtf8(step.customer));
        // The panel's caption may carry spaces around the name, which are not part of the
        // translated text.
        EXPECT_EQ(Gui->LiveViews().Panels().Find(1)->NamePanel()->Caption().trimmed(),
            QString::fromUtf8(step.engineSpeed));
        for (const Shown& text : texts) {
            // Looked up after the switch, so the expected text is already in the new language.
            const QString expected = language.GetText(QString::fromLatin1(text.section), QString::fromLatin1(text.key));
            // Without this check a key that yields no text would agree with a control that shows
            // none, and the comparison would pass for nothing.
            EXPECT_FALSE(expected.isEmpty()) << text.what;
            EXPECT_EQ(text.shown(), expected) << text.what;
        }
        // Each page in turn, and each tab of the settings page.
        for (int index = 0; index < Gui->PageControlMain->PageCount(); ++index) {
            TTabSheet* page = Gui->PageControlMain->Pages(index);
            // Pages that are hidden or refuse to be activated are left out: their texts would not
            // be visible, and the scan would only see the page before them again.
            if (!page->TabVisible() || !Gui->ActivatePage(page))
                continue;
            EXPECT_EQ(Faults(Gui.get(), step.language), "") << page->objectName().toStdString();
        }
        // Asserted because the settings tabs are visible only while this page is in front;
        // otherwise the loop below would find nothing and pass.
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsTrybZaawansowany));
        for (int index = 1; index < Gui->pgctrlUstawienia->PageCount(); ++index) {
            Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(index));
            EXPECT_EQ(Faults(Gui.get(), step.language), "") << index;
        }
        for (TForm* window : windows)
            EXPECT_EQ(Faults(window, step.language), "") << window->objectName().toStdString();
    }
    // Counted over both switches, so neither the refilling of the list nor the restoring of its
    // index may reach OnChange. A handler run by a translation would look like a setting changed
    // by the user.
    EXPECT_EQ(counter.Changes, 0) << "translating fires no change of a list";
}

// With the nozzle calculator, which the program makes at its start.
class LanguageMenuWithCalculator : public LanguageMenu {
protected:
    void SetUp() override
    {
        LanguageMenu::SetUp();
        // Held in a global pointer, not by the main window, so the fixture creates and deletes it
        // itself.
        WndNozzleCalc = new TWndNozzleCalc(nullptr);
    }
    void TearDown() override
    {
        // The main window goes first, while the calculator it can open still exists. The pointer
        // is cleared afterwards so that the next test does not find a deleted window.
        LanguageMenu::TearDown();
        delete WndNozzleCalc;
        WndNozzleCalc = nullptr;
    }
    // The captions of a menu's items and of the items below them.
    static QStringList Captions(const TMenuItem* Menu)
    {
        // Walks the tree of items instead of the widgets on screen, so the texts of closed
        // submenus are included. An item's own caption comes before those below it, and
        // separators, whose caption is "-", are left out.
        QStringList captions;
        for (int index = 0; index < Menu->Count(); ++index) {
            const TMenuItem* item = Menu->Items(index);
            if (item->Caption() != QStringLiteral("-"))
                captions << item->Caption();
            captions << Captions(item);
        }
        return captions;
    }
    // Texts still in the design language's Latin letters, but for the names
    // that stay as they are: the fuels' and the injectors'.
    static std::string Untranslated(QWidget* Window, const QStringList& Names)
    {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QStringList left;
        for (const QString& entry : VisibleTexts(Window)) {
            // Cuts off the widget's name, which is in Latin letters itself. Everything after the
            // first ": " is kept, so "Label1: a: b" gives "a: b".
            const QString text = entry.section(QStringLiteral(": "), 1);
            // A name is excused only as the entire text. A sentence that merely contains "LPG" is
            // still reported and has to be in the list on its own to pass.
            if (latin.match(text).hasMatch() && !Names.contains(text))
                left << entry;
        }
        return left.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(LanguageMenuWithCalculator, TheViewMenuAndTheNozzleCalculatorFollowTheLanguageBothWays)
{
    ShowWindow();
    // The calculator opened by the wizard's button on the output step.
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    // Steps forward until the output page shows, with at most 12 clicks, so a wizard that stops
    // short ends in a failed assertion below and not in an endless loop.
    for (int guard = 0; guard < 12 && !Gui->WizardPages().OutputControl->isVisible(); ++guard)
        QTest::mouseClick(Gui->WizardView().Next(), Qt::LeftButton);
    QPushButton* open = Gui->WizardPages().OutputControl->Button1->Button();
    QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));
    // Names that stay, the injection mode the language files keep in English among them.
    QStringList names{ QStringLiteral("LPG"), QStringLiteral("CNG"), QStringLiteral("Full Group") };
    // The entries of this list are names too and stay in Latin letters, so they are excused as
    // they stand in the list.
    for (int item = 0; item < WndNozzleCalc->ComboBox1->ItemCount(); ++item)
        names << WndNozzleCalc->ComboBox1->ItemText(item);

    struct Step {
        int language;
        const char* gauges;
        const char* closeAll;
        const char* colours;
        const char* difference;
        const char* power;
        const char* tooSmall;
        const char* hp;
    };
    for (const Step& step : { Step{ TModulJezyka::LanguageUkrainian, "Індикатори", "Закрити всі вікна",
                                  "Кольори графіка", "Різниця бензин - газ", "Потужність двигуна", "Замалий!", "к.с." },
             Step{ TModulJezyka::LanguageRussian, "Индикаторы", "Закрыть все окна", "Цвета графика",
                 "Разница бензин - газ", "Мощность двигателя", "Слишком мал!", "л.с." } }) {
        SCOPED_TRACE(step.language);
        Choose(step.language);
        EXPECT_EQ(Gui->menuWskazniki->Caption(), QString::fromUtf8(step.gauges));
        EXPECT_EQ(Gui->Zamknijwszystkieotwarteokna1->Caption(), QString::fromUtf8(step.closeAll));
        EXPECT_EQ(Gui->menuKolorystyka->Caption(), QString::fromUtf8(step.colours));
        EXPECT_TRUE(Captions(Gui->menuKolorystyka).contains(QString::fromUtf8(step.difference)));
        // A closed menu shows no widgets to scan, so its captions are taken from the items and
        // passed to the same check.
        EXPECT_EQ(Faults(Captions(Gui->menuWidok), step.language), "");

        // The window's title and the menu entry that leads to it must use the same words in each
        // language.
        EXPECT_EQ(WndNozzleCalc->Caption(), Gui->MenuNozzleCalc->Caption());
        EXPECT_EQ(WndNozzleCalc->Label5->Caption(), QString::fromUtf8(step.power));
        EXPECT_EQ(WndNozzleCalc->Label12->Caption(), QString::fromUtf8(step.tooSmall));
        EXPECT_EQ(WndNozzleCalc->ComboBox4->ItemText(0), QString::fromUtf8(step.hp));
        EXPECT_EQ(Faults(WndNozzleCalc, step.language), "");
        // Complements the line above: that one finds Cyrillic text of the other language, this one
        // finds text that was never translated and still stands in Latin letters.
        EXPECT_EQ(Untranslated(WndNozzleCalc, names), "");
    }
}

// Connected to a controller, with a firmware image of its own in the
// program's folder, the settings file written and opened again.
class ConnectedLanguageMenu : public LanguageMenu {
protected:
    void SetUp() override
    {
        LanguageMenu::SetUp();
        Gui->ProgramFolder = Folder.path();
        ShowWindow();
        // No vehicle recorded: its make and VIN are the user's words, in no language.
        Sim.Memory().SetPage(7, 0, QByteArray(Sim.Memory().Page(7, 0).size(), '\0'));
        auto* port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        // The identification is complete only after this wait; the block read below would not yet
        // hold the controller's data before it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 30000));
        const TIdentyfikacjaSterownika& identity = Model().ActiveBlock;
        // The identifier is stored with its lowest byte first and is read that way whatever the
        // byte order of the machine. The image is built for this very device, so it suits the
        // connected controller.
        const quint32 device = qFromLittleEndian<quint32>(identity.Data() + TIdentyfikacjaSterownika::FirmwareId);
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Firmware")));
        QFile image(Folder.filePath(QStringLiteral("Firmware/car.img")));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        // Of the controller's variant (its descriptor byte), newer than it runs.
        const quint8 variant = identity[42];
        // The file is flushed and closed when `image` goes out of scope at the end of SetUp, so it
        // is complete before a test lists the folder.
        image.write(FirmImageBuilder::ControllerImageFor(device, 12, variant, 25, { 6, 15, 12, 30, 45 }));
    }
    // The settings file opened from the menu; what its window shows, read
    // while the user has it before him.
    std::string SettingsFileWindowFaults(int Language)
    {
        const QString archive = Folder.filePath(QStringLiteral("car.Set"));
        EXPECT_TRUE(Model().Archives().WriteArchive(0, archive));
        ScriptedDialogs dialogs;
        dialogs.AnswerFile(archive);
        // Left without a value until the window has been read. An empty string would not do as the
        // starting value, because it already means that no fault was found.
        std::optional<std::string> faults;
        // Runs while the window is open. The texts have to be read here, since mrCancel then
        // closes it without the settings being taken over.
        dialogs.AnswerForm([&](TForm& Form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
            faults = Faults(&Form, Language);
            return mrCancel;
        });
        MenuClicks::Click(Gui->menuOdczytajUstawienia);
        EXPECT_TRUE(QTest::qWaitFor([&] { return faults.has_value(); }, 30000));
        // If the window never opened, the caller gets this sentence instead of an empty string,
        // and its comparison with "" fails with a readable reason.
        return faults.value_or("the settings file window did not open");
    }

    SimController Sim;
};

// The connected program shows pages and values that it lacks without a controller, so the scan is
// repeated here for every visible page, the inner tabs of two of them, the firmware list and the
// window of a settings file.
TEST_F(ConnectedLanguageMenu, EveryPageTabAndTheSettingsFileWindowSpeakTheChosenLanguage)
{
    // The firmware list's dates in the language's own numeric form.
    static const QRegularExpression numericDate(QStringLiteral(R"(^[\d.:/ ,-]+$)"));
    for (const int language : { TModulJezyka::LanguageUkrainian, TModulJezyka::LanguageRussian }) {
        SCOPED_TRACE(language);
        Choose(language);
        for (int index = 0; index < Gui->PageControlMain->PageCount(); ++index) {
            TTabSheet* page = Gui->PageControlMain->Pages(index);
            if (!page->TabVisible() || !Gui->ActivatePage(page))
                continue;
            EXPECT_EQ(Faults(Gui.get(), language), "") << page->objectName().toStdString();
        }
        for (const auto& [page, tabs] : { std::pair{ Gui->tbsTrybZaawansowany, Gui->pgctrlUstawienia },
                 std::pair{ Gui->tbsOBD, Gui->pgctrlObd } }) {
            // The inner tabs can be seen only while their page is in front, so a page that does
            // not open must fail the test and not be passed over.
            ASSERT_TRUE(Gui->ActivatePage(page));
            for (int index = 0; index < tabs->PageCount(); ++index) {
                // A tab hidden for this controller cannot be seen by the user and is skipped.
                if (!tabs->Pages(index)->TabVisible())
                    continue;
                tabs->SetActivePage(tabs->Pages(index));
                EXPECT_EQ(Faults(Gui.get(), language), "") << tabs->Pages(index)->objectName().toStdString();
            }
        }
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsFirmware));
        // Clicked anew for each language, so the rows read below are those present after the
        // switch.
        QTest::mouseClick(Gui->FirmwarePage().Button2->Button(), Qt::LeftButton);
        const TAdvStringGrid& firmware = *Gui->FirmwarePage().asgridFirmware;
        // Row 0 is the heading. Without at least one row below it the loop would check nothing and
        // still pass.
        ASSERT_GT(firmware.RowCount(), 1);
        for (int row = 1; row < firmware.RowCount(); ++row) {
            // Rows whose fourth column is empty are not checked for a date.
            if (!firmware.Cells(3, row).isEmpty()) {
                // Digits, dots, colons, slashes, spaces, commas and hyphens are allowed:
                // "12.06.2015 12:30" matches, while "12 Jun 2015" fails on its letters, as a
                // month's name would be a text in some language.
                EXPECT_TRUE(numericDate.match(firmware.Cells(2, row)).hasMatch())
                    << firmware.Cells(2, row).toStdString();
            }
        }
        EXPECT_EQ(SettingsFileWindowFaults(language), "");
    }
}

TEST_F(LanguageMenu, ChoosingTheLanguageShownAgainChangesNothing)
{
    ShowWindow();
    Choose(TModulJezyka::LanguageUkrainian);
    // Any translation of the window would write the proper caption over this marker, so its
    // survival shows that the second choice did no work.
    Gui->tbsWizard->SetCaption(QStringLiteral("marker"));
    Choose(TModulJezyka::LanguageUkrainian);
    EXPECT_EQ(Gui->tbsWizard->Caption(), QStringLiteral("marker")) << "no second translation";
    EXPECT_TRUE(Item(TModulJezyka::LanguageUkrainian)->Checked());
}

TEST_F(LanguageMenu, AHiddenWindowIsTranslatedWhenItIsShown)
{
    ShowWindow();
    Choose(TModulJezyka::LanguageUkrainian);
    TFrmFiltrObrotow* window = Gui->FrmFiltrObrotow;
    // The window must have been hidden during the switch; otherwise it would have been translated
    // as an open one and this test would prove nothing about showing it.
    ASSERT_FALSE(window->isVisible());
    Gui->ShowChildWindow(window, true, poOwnerFormCenter, true);
    // The title is compared on its own, because the scan in the next line covers only what is
    // inside the window.
    EXPECT_EQ(window->Caption(), Gui->LanguageModule()->GetWindowTitle(window->Tag()));
    EXPECT_EQ(Faults(window, TModulJezyka::LanguageUkrainian), "");
}

} // namespace

TEST_F(LanguageMenu, TheKeyboardReachesALanguageAsTheMouseDoes)
{
    ShowWindow();
    // Ukrainian first, since the window starts in Russian: each of the two presses then has to
    // cause a real switch, and neither check can pass on the language that was already set.
    MenuClicks::Press(Item(TModulJezyka::LanguageUkrainian));
    EXPECT_EQ(Gui->LanguageModule()->CurrentLanguage(), TModulJezyka::LanguageUkrainian);
    MenuClicks::Press(Item(TModulJezyka::LanguageRussian));
    EXPECT_EQ(Gui->LanguageModule()->CurrentLanguage(), TModulJezyka::LanguageRussian);
}
