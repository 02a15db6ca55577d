/*
 * Checks the warning texts about the options file in Russian and Ukrainian. Each text must contain
 * the paths it concerns, and once these are removed, no Latin letter and no letter peculiar to the
 * other language may remain. The same language object is reloaded for each pass.
 */
#include "foundation/OptionsFileWarnings.h"

#include "foundation/TModulJezyka.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each warning the options file gives, told in each language: the file or
// folder it names, no word of English, no mark of a missing text.
TEST(OptionsFileWarnings, EachIsToldInTheLoadedLanguageWithItsFileNames)
{
    const QString file = QStringLiteral("/home/u/.config/PELM/PELM-VUSK.reg");
    const QString kept = file + QStringLiteral(".damaged-2");
    const QString folder = QStringLiteral("/home/u/.config/PELM");
    struct Case {
        const char* what;
        TRegistryWarning warning;
        QStringList names;
    };
    // Names lists the longer path first: kept begins with file, so removing file first would break
    // up kept and the search for it would fail.
    const Case cases[] = {
        { "damaged, kept aside", { TRegistryWarning::rwDamaged, file, kept }, { kept, file } },
        { "damaged, left in place", { TRegistryWarning::rwDamaged, file, QString() }, { file } },
        { "folder not writable", { TRegistryWarning::rwFolderNotWritable, folder, QString() }, { folder } },
        { "not saved", { TRegistryWarning::rwNotSaved, file, QString() }, { file } },
    };
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // The first set holds letters that Ukrainian has and Russian lacks, the second the reverse;
    // the index below picks the set foreign to the loaded language.
    static const QRegularExpression otherLetters[]
        = { QRegularExpression(QStringLiteral("[іїєґ]")), QRegularExpression(QStringLiteral("[ыэъё]")) };
    TModulJezyka language;
    for (const int id : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        ASSERT_TRUE(language.LoadLanguage(id));
        const QRegularExpression& other = otherLetters[id == TModulJezyka::LanguageRussian ? 0 : 1];
        for (const Case& c : cases) {
            const QString text = OptionsFileWarnings::Text(language, { c.warning });
            QString words = text;
            for (const QString& name : c.names) {
                EXPECT_TRUE(words.contains(name)) << c.what << ": " << text.toStdString();
                // The paths contain Latin letters themselves, so they must go before the check for
                // untranslated words.
                words.remove(name);
            }
            EXPECT_FALSE(words.contains(latin)) << c.what << ": " << text.toStdString();
            EXPECT_FALSE(words.contains(other)) << c.what << ": " << text.toStdString();
            // Neither a placeholder left nor the mark "[11] -920".
            EXPECT_FALSE(text.contains(u'%') || text.contains(QStringLiteral("] -")))
                << c.what << ": " << text.toStdString();
        }
        const QString both = OptionsFileWarnings::Text(language, { cases[0].warning, cases[3].warning });
        // Two warnings with a single line break mean that it separates them and none follows the
        // last.
        EXPECT_EQ(both.count(u'\n'), 1) << "one line a warning";
    }
    EXPECT_TRUE(OptionsFileWarnings::Text(language, {}).isEmpty());
}

} // namespace
