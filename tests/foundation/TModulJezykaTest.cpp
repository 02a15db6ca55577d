/*
 * Drives the language module with small texts held in memory in place of its resource files.
 * Loading comes first: the chosen file is read, then language 3 fills the gaps, and the result is
 * a table of sections and keys. Later tests read that table through the lookup methods and through
 * TranslateForm, which turns each component's Tag into a section and key and sets captions and
 * hints by the kind of component.
 */
#include "foundation/TModulJezyka.h"

#include "foundation/TTagTranslator.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"

#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A language module whose files are texts given by the test.
class TFixtureLanguages : public TModulJezyka {
public:
    explicit TFixtureLanguages(TUse Use = TUse::Aside) : TModulJezyka(Use) {}

    std::map<int, QStringList> Files;
    // Ids in the order they were asked for; mutable because the overridden method is const.
    mutable std::vector<int> Reads;

    bool LoadResourceText(int Id, QStringList* List) const override
    {
        // Recorded before the lookup, so an id without a file is listed too, as 5 is in the case
        // that expects the reads 5, 3.
        Reads.push_back(Id);
        auto file = Files.find(Id);
        if (!List || file == Files.end())
            return false;
        *List = file->second;
        return true;
    }
};

// Key 1 of section 7 appears twice on purpose, to show which repeat wins. The Ukrainian list lacks
// 012300, which leaves a gap for the fallback.
const QStringList Russian{ "[6]", "012300=Настройки", "012400=Закрыть", "[7]", "1=об/мин", "1=об/мин (второй)", "[10]",
    "014=Событие" };
const QStringList Ukrainian{ "[6]", "012400=Закрити", "[7]", "1=об/хв", "[12]", "-3=Зміна" };

TEST(TModulJezykaLoad, FallbackFillsWhatTheChosenLanguageLacks)
{
    TFixtureLanguages module;
    module.Files = { { 3, Russian }, { 17, Ukrainian } };
    ASSERT_TRUE(module.LoadLanguage(17));
    EXPECT_EQ(module.CurrentLanguage(), 17);
    EXPECT_EQ(module.GetText("6", "012300"), "Настройки");
    EXPECT_EQ(module.GetText("6", "012400"), "Закрити");
    EXPECT_EQ(module.GetText("7", "1"), "об/хв");
    // The order matters: the chosen language is read first, and the fallback afterwards may add
    // keys but not replace them.
    EXPECT_EQ(module.Reads, (std::vector<int>{ 17, 3 }));
}

// The dialogs Qt draws itself follow the program's language: a standard
// button's text comes from Qt's translation of the language the program's
// module read. A module read aside leaves them so.
TEST(TModulJezykaLoad, QtsOwnDialogsSpeakTheProgramsLanguage)
{
    TFixtureLanguages program(TModulJezyka::TUse::Program), aside;
    program.Files = aside.Files = { { 3, Russian }, { 17, Ukrainian } };
    // Asks Qt anew at each call, so the result reflects the translation installed at that moment.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_TRUE(program.LoadLanguage(17));
    EXPECT_EQ(cancel(), QStringLiteral("Скасувати"));
    // Loading again has to replace the Ukrainian translation, not merely add to it.
    ASSERT_TRUE(program.LoadLanguage(3));
    EXPECT_EQ(cancel(), QStringLiteral("Отмена"));
    ASSERT_TRUE(aside.LoadLanguage(17));
    EXPECT_EQ(cancel(), QStringLiteral("Отмена")) << "read aside";
}

TEST(TModulJezykaLoad, RepeatedKeysAndWhichFileRuns)
{
    // As the chosen language, file 3 overwrites a key on each repeat, so the second text stays. As
    // the fallback for the absent 5 it fills just the missing keys: the first repeat fills the gap
    // and the second finds it taken. The current language then becomes 3, the file that was really
    // read.
    struct Case {
        int id;
        std::vector<int> reads;
        int current;
        QString unit1; // the chosen file's last repeat wins; the fallback's first
        // clang-format off
    } cases[] = {
        {3, {3}, 3, "об/мин (второй)"},
        {5, {5, 3}, 3, "об/мин"},
    };
    // clang-format on
    for (const Case& c : cases) {
        TFixtureLanguages module;
        module.Files = { { 3, Russian }, { 17, Ukrainian } };
        EXPECT_TRUE(module.LoadLanguage(c.id));
        EXPECT_EQ(module.Reads, c.reads) << c.id;
        EXPECT_EQ(module.CurrentLanguage(), c.current) << c.id;
        EXPECT_EQ(module.GetText("7", "1"), c.unit1) << c.id;
    }
}

TEST(TModulJezykaLoad, ALoadThatStoresNothingKeepsTheTable)
{
    TFixtureLanguages module;
    module.Files = { { 3, Russian } };
    ASSERT_TRUE(module.LoadLanguage(3));
    // Both files can be read but yield nothing: a comment and a key without a value are not
    // stored, and 17 has no lines. The load fails and must leave the earlier table and language in
    // place.
    module.Files = { { 3, { "[1]", "// only comments", "novalue=" } }, { 17, {} } };
    EXPECT_FALSE(module.LoadLanguage(17));
    EXPECT_EQ(module.CurrentLanguage(), 3);
    EXPECT_EQ(module.GetText("6", "012300"), "Настройки");
}

TEST(TModulJezykaLoad, EachFileStartsOutsideAnySection)
{
    TFixtureLanguages module;
    // File 17 ends inside section 6. If that section carried over, key 2 of file 3 would land in
    // it instead of in the unnamed section.
    module.Files = { { 17, { "[6]", "1=a" } }, { 3, { "2=b", "[6]", "3=c" } } };
    ASSERT_TRUE(module.LoadLanguage(17));
    EXPECT_EQ(module.GetText("", "2"), "b");
    EXPECT_EQ(module.FindText("6", "2"), nullptr);
    EXPECT_EQ(module.GetText("6", "3"), "c");
}

TEST(TModulJezykaTexts, MissingTextsShowTheirMark)
{
    TFixtureLanguages module;
    module.Files = { { 3, Russian } };
    module.LoadLanguage(3);
    // Tag 123 becomes key 012300: four digits for the tag, then 00 for the text itself. A missing
    // text shows as its section and key, such as [6] -012500, so the gap can be found on screen.
    EXPECT_EQ(module.GetTagText(123), "Настройки");
    EXPECT_EQ(module.GetTagText(125), "[6] -012500");
    EXPECT_EQ(module.GetUnitText(2), "[7] -2");
    // With true as the last argument a missing text comes back empty instead of as a mark.
    EXPECT_EQ(module.GetTextOrMark("7", "2", true), "");
    EXPECT_EQ(module.GetMessageText(7), "[11] -007");

    QString kept = "kept";
    EXPECT_FALSE(module.TryGetText("7", "2", kept));
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_EQ(kept, "kept");
    // A history event without text names extra text 14 and the number.
    EXPECT_EQ(module.GetHistoryEventText(-3), "Событие_-3");
}

TEST(TModulJezykaTexts, SetControlTextByTagStoresTheTag)
{
    TFixtureLanguages module;
    module.Files = { { 3, Russian } };
    module.LoadLanguage(3);
    TForm form(nullptr);
    TControl* memo = new TControl(&form);
    EXPECT_EQ(module.SetControlTextByTag(memo, 123), "Настройки");
    EXPECT_EQ(memo->Tag(), 123);
    EXPECT_EQ(memo->Caption(), "Настройки");
    // Tag 0 stands for no text: the caption is cleared instead of showing a mark.
    EXPECT_EQ(module.SetControlTextByTag(memo, 0), "");
    EXPECT_EQ(memo->Tag(), 0);
    EXPECT_EQ(memo->Caption(), "");
}

// Takes over the components whose key lies in section 8. Returning true ends the module's own
// handling, which would otherwise set the text that section 8 does hold; returning false leaves
// the component to the module. The cast requires that the component is a control.
class TClaimSection8 : public TTagTranslator {
public:
    bool Translate(const TModulJezyka&, TComponent* Component, int32_t,
        const LanguageKeys::TTagKeys& Keys) const override
    {
        if (Keys.Section != "8")
            return false;
        static_cast<TControl*>(Component)->SetCaption("claimed");
        return true;
    }
};

// Gives each test a loaded table in which the last two digits of a section 6 key choose the part:
// 00 is the text, 01 hint 1 and 02 hint 2. Some parts are missing on purpose, such as hint 2 of
// tag 1 and the text of tag 3.
class TranslateFormTest : public ::testing::Test {
protected:
    TFixtureLanguages module;
    void SetUp() override
    {
        module.Files = { { 3,
            { "[4]", "7=Окно", "[6]", "000100=Текст", "000101=Подсказка 1", "000200=Только текст", "000301=Подсказка 1",
                "000302=Подсказка 2", "000402=Подсказка 2", "[8]", "0000300=Значение", "[7]", "5=Единица" } } };
        module.LoadLanguage(3);
    }
    // The design texts mark what translation left alone: a control that still shows them was not
    // changed.
    TControl* AddControl(TForm& form, int32_t tag, bool showHint = false)
    {
        auto* control = new TControl(&form);
        control->SetTag(tag);
        control->SetCaption("design");
        control->SetHint("design hint");
        control->SetShowHint(showHint);
        return control;
    }
};

TEST_F(TranslateFormTest, ControlsTakeTextAndHintsByTheirKeys)
{
    TForm form(nullptr);
    form.SetTag(7);
    // A negative tag spells out digits, section and key: -700800300 is 7 digits, section 008, key
    // 00300, hence 0000300 in section 8, and -100700005 is key 5 of section 7. A positive tag
    // takes section 6, so 1 looks for 000100, then 000102, then 000101 as the hint.
    struct Case {
        int32_t tag;
        bool showHint;
        QString caption;
        QString hint;
        bool showHintAfter;
        // clang-format off
    } cases[] = {
        {1, false, "Текст", "Подсказка 1", true},          // hint 1 when hint 2 is missing
        {3, false, "design", "Подсказка 2", true},         // hint 2 wins over hint 1
        {4, false, "design", "Подсказка 2", true},
        {2, true, "Только текст", "Только текст", true},   // hints already shown: the text
        {2, false, "Только текст", "design hint", false},
        {9, false, "design", "design hint", false},        // nothing found: design texts stay
        {-100700005, false, "Единица", "design hint", false}, // section 7 has no hint keys
        {-700800300, false, "claimed", "design hint", false}, // a translator claimed it
        {0, false, "design", "design hint", false},
    };
    // clang-format on
    TClaimSection8 claim;
    module.AddTagTranslator(&claim);
    // Kept in the order of the cases, since the loop after the translation pairs them by index.
    std::vector<TControl*> controls;
    for (const Case& c : cases)
        controls.push_back(AddControl(form, c.tag, c.showHint));
    TForm* translated = nullptr;
    // Remembers the form passed to the event. It and the translator are locals handed over by
    // address, so both have to live until TranslateForm returns.
    struct TRecorder {
        TForm** target;
        void Translated(TForm* Form) { *target = Form; }
    } recorder{ &translated };
    module.OnFormTranslated = TFormTranslatedEvent(&recorder, &TRecorder::Translated);

    module.TranslateForm(&form);

    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->Caption(), cases[i].caption) << cases[i].tag;
        EXPECT_EQ(controls[i]->Hint(), cases[i].hint) << cases[i].tag;
        EXPECT_EQ(controls[i]->ShowHint(), cases[i].showHintAfter) << cases[i].tag;
    }
    EXPECT_EQ(form.Caption(), "Окно");
    EXPECT_EQ(translated, &form);
    // The form must accept repaints once the translation is done.
    EXPECT_TRUE(form.updatesEnabled());
}

TEST_F(TranslateFormTest, FormCaptionByNegativeTagButNeverTheMainForm)
{
    TForm form(nullptr);
    form.SetTag(-600600100); // section 6, six digits, key 100
    form.SetCaption("design");
    module.TranslateForm(&form);
    EXPECT_EQ(form.Caption(), "Текст");

    // The main form keeps the caption the program gives it.
    TForm* main = Application->MainForm();
    // Owns the main form just when this test had to create it; one that already exists belongs to
    // others and must not be deleted here.
    std::unique_ptr<TForm> own;
    if (!main) {
        Application->CreateForm(main);
        own.reset(main);
    }
    // Tag 7 has the text Окно in section 4, so an unchanged caption proves that the main form is
    // skipped and not that the text is missing.
    main->SetTag(7);
    main->SetCaption("PELM VUSK");
    module.TranslateForm(main);
    EXPECT_EQ(main->Caption(), "PELM VUSK");
}

} // namespace

TEST_F(TranslateFormTest, MenuItemsTabSheetsAndSpeedButtonsHaveRulesOfTheirOwn)
{
    // Replaces the table from SetUp, because menus need section 5 and tag 2 must have a text but
    // no hint.
    module.Files = { { 3, { "[5]", "3=Файл", "[6]", "000100=Текст", "000101=Подсказка 1", "000200=Без подсказки" } } };
    module.LoadLanguage(3);
    TForm form(nullptr);
    auto* menuByNumber = new TMenuItem(&form);
    menuByNumber->SetTag(3);
    auto* menuByKey = new TMenuItem(&form);
    menuByKey->SetTag(-600600100); // six digits, section 6, key 000100
    auto* missingMenu = new TMenuItem(&form);
    // No text has key 4 in section 5. A menu item then shows the mark, whereas an ordinary control
    // would keep its design text.
    missingMenu->SetTag(4);
    auto* sheet = new TTabSheet(&form);
    sheet->SetTag(1);
    auto* button = new TSpeedButton(&form);
    button->SetTag(1);
    auto* buttonWithoutHint = new TSpeedButton(&form);
    buttonWithoutHint->SetTag(2);
    buttonWithoutHint->SetHint("design hint");
    buttonWithoutHint->SetShowHint(true);
    auto* buttonWithText = new TSpeedButton(&form);
    buttonWithText->SetTag(2);
    // A caption set before the translation is what makes this button take a text; the button with
    // the same tag but no caption is examined for its hint instead.
    buttonWithText->SetCaption("design");

    module.TranslateForm(&form);

    EXPECT_EQ(menuByNumber->Caption(), "Файл") << "a positive Tag takes section 5";
    EXPECT_EQ(menuByKey->Caption(), "Текст");
    EXPECT_EQ(missingMenu->Caption(), "[5] -4");
    EXPECT_EQ(sheet->Caption(), "Текст");
    EXPECT_EQ(sheet->Hint(), "") << "a tab sheet takes no hint";
    EXPECT_EQ(button->Caption(), "") << "a speed button shows no text";
    EXPECT_EQ(button->Hint(), "Подсказка 1");
    EXPECT_TRUE(button->ShowHint());
    EXPECT_EQ(buttonWithoutHint->Hint(), "") << "a missing hint shows no mark";
    EXPECT_FALSE(buttonWithoutHint->ShowHint());
    EXPECT_EQ(buttonWithText->Caption(), "Без подсказки") << "a speed button that shows a text takes its key's";
    // The caption must also reach the Qt button that draws it.
    EXPECT_EQ(buttonWithText->Button()->text(), "Без подсказки");
}
