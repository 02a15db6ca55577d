// The language module's rules for setting editors, live-value bars and
// spinners.
#include "controls/TControlTranslators.h"
#include "ControlFixture.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyButton.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"

using namespace Vcl::Morvctrls;

namespace {

// Serves a small language text from memory, so the expected captions do not depend on a real
// language resource. Section marks in brackets apply to the lines after them.
class TFixedLanguage : public TModulJezyka {
public:
    bool LoadResourceText(int Id, QStringList* List) const override
    {
        // Refuses other languages and a null list, and so leaves the list untouched on failure.
        if (Id != LanguageRussian || !List)
            return false;
        *List = { "[9]", "01200=Temperatura", "01201=Help 1", "01202=Help 2", "00300=Three", "00302=Three help", "[6]",
            "000700=Six", "000701=Six hint", "[10]", "079=Name hint" };
        return true;
    }
};

TEST(ControlTranslators, TranslateEditorsBarsAndSpinnersByTheirOwnRules)
{
    TFixedLanguage module;
    ASSERT_TRUE(module.LoadLanguage(TModulJezyka::LanguageRussian));
    const TControlTranslators translators;
    // The rules have to be registered before the form is translated.
    translators.AddTo(module);

    TForm form(nullptr);
    auto* setting = new TKontrolkaNastaw(&form);
    // Comes to -500901200: section 9, key 01200. The caption takes that key, the details button's
    // hint the next, 01201, and the editor's own hint 01202.
    setting->SetTag(-(12 * 100) - 500900000);
    auto* byPositiveTag = new TKontrolkaNastaw(&form);
    // A positive tag is multiplied by 100, so 3 leads to key 00300. 00301 is left out of the text
    // on purpose, to show the mark for a missing entry.
    byPositiveTag->SetTag(3);
    auto* bar = new TKontrolkaPB(&form, 1, 1);
    bar->SetTag(-1);
    // Switched off so that the test can see the translator set the hint's text without switching
    // it on.
    bar->NamePanel()->SetShowHint(false);
    auto* ownSpinner = new TSpinner(&form);
    // A positive tag leaves a spinner's hint alone; the design text shows that it was not touched.
    ownSpinner->SetTag(7);
    ownSpinner->SetHint(QStringLiteral("design"));
    auto* textSpinner = new TSpinner(&form);
    textSpinner->SetTag(-600600700); // section 6, key 000700
    textSpinner->SetHint(QStringLiteral("design"));

    module.TranslateForm(&form);

    EXPECT_EQ(setting->Caption(), QStringLiteral("Temperatura"));
    EXPECT_EQ(setting->Hint(), QStringLiteral("Help 2"));
    EXPECT_EQ(setting->DetailsButton()->Hint(), QStringLiteral("Help 1"));
    EXPECT_EQ(byPositiveTag->Caption(), QStringLiteral("Three"));
    EXPECT_EQ(byPositiveTag->Hint(), QStringLiteral("Three help"));
    EXPECT_EQ(byPositiveTag->DetailsButton()->Hint(), QStringLiteral("[9] -00301")); // missing: the mark
    EXPECT_EQ(bar->NamePanel()->Hint(), QStringLiteral("Name hint"));
    EXPECT_FALSE(bar->NamePanel()->ShowHint());
    EXPECT_EQ(ownSpinner->Hint(), QStringLiteral("design"));
    // The hint comes from 000701, the key after the one in the tag.
    EXPECT_EQ(textSpinner->Hint(), QStringLiteral("Six hint"));
}

} // namespace
