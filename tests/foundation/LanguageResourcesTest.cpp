// The language files embedded in the program: their form, and that every
// text the code asks for is there in every language.
#include "foundation/LanguageFile.h"
#include "foundation/TModulJezyka.h"
#include "platform/rcdata/RcData.h"
#include "platform/zip/TZipFile.h"
#include "tests/foundation/ComputedTextKeys.h"
#include "tests/foundation/LanguageKeyScanner.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The id serves both as the embedded resource's number and as the argument of LoadLanguage; the
// member is the file name expected inside the archive and labels some failures.
struct TLanguage {
    int id;
    QString member;
};
// The loops over languages take their rows from here. The shared keys test at the end treats an id
// other than Russian as Ukrainian, so a third row needs a column of texts there.
const TLanguage Languages[]
    = { { TModulJezyka::LanguageRussian, "Russian.lng" }, { TModulJezyka::LanguageUkrainian, "Ukrainian.lng" } };

TEST(LanguageResources, EachIsAZipOfOneUtf16FileWithSections0To20)
{
    for (const TLanguage& language : Languages) {
        SCOPED_TRACE(language.id);
        std::optional<QByteArray> archive = RcData::Load(language.id);
        ASSERT_TRUE(archive);
        TZipFile zip(*archive);
        // Comparing the whole list refuses an extra member as well as a wrong name; Extract(0)
        // below relies on the single entry.
        ASSERT_EQ(zip.FileNames(), QStringList{ language.member });
        QByteArray text = zip.Extract(0);
        // These two bytes are the little-endian UTF-16 byte order mark. Stopping here when they
        // are absent also ensures that the size is at least 2 before the mark is skipped.
        ASSERT_TRUE(text.startsWith("\xFF\xFE"));
        QString decoded
            = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData() + 2), (text.size() - 2) / 2);
        // Equal counts mean that each line feed follows a carriage return; a lone line feed would
        // raise the first count and not the second.
        EXPECT_EQ(decoded.count(u'\n'), decoded.count(QStringLiteral("\r\n")));

        QStringList sections;
        for (const QString& line : LanguageFile::DecodeLines(text))
            if (LanguageFile::TLine parsed = LanguageFile::ParseLine(line); parsed.Kind == LanguageFile::TLine::Section)
                sections << parsed.Name;
        QStringList expected;
        for (int s = 0; s <= 20; ++s)
            expected << QString::number(s);
        // The order counts too: the sections must stand as 0, 1, 2 up to 20, once each.
        EXPECT_EQ(sections, expected);
    }
}

// A key given twice in one section keeps only its last text: two windows
// that took the same Tag would show one of them another's caption.
TEST(LanguageResources, NoKeyStandsTwiceInASection)
{
    for (const TLanguage& language : Languages) {
        SCOPED_TRACE(language.id);
        std::optional<QByteArray> archive = RcData::Load(language.id);
        ASSERT_TRUE(archive);
        QString section;
        // Section and key are stored together, since the same key may stand in different sections.
        std::set<std::pair<QString, QString>> seen;
        for (const QString& line : LanguageFile::DecodeLines(TZipFile(*archive).Extract(0))) {
            const LanguageFile::TLine parsed = LanguageFile::ParseLine(line);
            if (parsed.Kind == LanguageFile::TLine::Section)
                section = parsed.Name;
            else if (parsed.Kind == LanguageFile::TLine::Key) {
                // "091900" and "91900" are one number.
                bool number = false;
                // A name such as "00211_0" does not convert, so it is compared as text.
                const int value = parsed.Name.toInt(&number);
                EXPECT_TRUE(seen.insert({ section, number ? QString::number(value) : parsed.Name }).second)
                    << "[" << section.toStdString() << "] " << parsed.Name.toStdString();
            }
        }
    }
}

TEST(LanguageResources, EveryLanguageLoadsWithItsOwnHeader)
{
    for (const TLanguage& language : Languages) {
        TModulJezyka module;
        // A new module for each language keeps texts loaded in the previous round from hiding a
        // failed load.
        ASSERT_TRUE(module.LoadLanguage(language.id));
        EXPECT_EQ(module.CurrentLanguage(), language.id);
        // Key 0 of section 0 holds the language's own id, so a file embedded under the wrong
        // number shows up here.
        EXPECT_EQ(module.GetText("0", "0"), QString::number(language.id));
    }
}

TEST(LanguageResources, TheScannerFindsFixedLookUpsAndTags)
{
    // The sample mixes look-ups that must be found with three that must not: one in a comment, one
    // marked as a data tag and GetWindowTitle(n), whose number is not fixed.
    QString code = R"(
        text = Language->GetMessageText(12);
        Language->SetControlTextByTag(memoInfo, -100700005);
        btnZamknij->SetTag(19);
        menuPlik->SetTag(3);
        x = module.GetTextOrMark(QStringLiteral("16"), u"0105");
        // GetMessageText(999) in a comment asks for nothing
        itemPort->SetTag(4); // data tag
        GetSettingOptionText(2, 1) + GetObdPidText("0142") + GetWindowTitle(n);
    )";
    std::vector<LanguageKeys::TTextKey> keys;
    for (const auto& found : LanguageKeyScanner::ScanText(code, "x.cpp"))
        keys.push_back(found.Key);
    // The keys are expected in source order and in their padded form: message 12 becomes "012",
    // and option 1 of setting 2 becomes "00211_0". SetTag(19) on the button lands in section 6,
    // SetTag(3) on the menu in section 5.
    EXPECT_EQ(keys,
        (std::vector<LanguageKeys::TTextKey>{ { "11", "012" }, { "7", "5" }, { "6", "001900" }, { "5", "3" },
            { "16", "0105" }, { "9", "00211_0" }, { "16", "0142" } }));

    // In a form's own file a bare SetTag is the form's, which names its title.
    auto form = LanguageKeyScanner::ScanText("class TFrmX : public TForm {};\n SetTag(40);", "f.h");
    // FormSource stays false here, so the form class declared in the text itself has to be enough.
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].Key, (LanguageKeys::TTextKey{ "4", "40" }));
}

TEST(LanguageResources, EveryTextTheCodeAsksForExistsInEveryLanguage)
{
    std::vector<LanguageKeyScanner::TFoundKey> wanted = LanguageKeyScanner::ScanTree(PELM_SOURCE_DIR);
    // Without this stop a wrong source folder would leave just the computed keys to check, and the
    // test could pass without having looked at the code.
    ASSERT_FALSE(wanted.empty()) << "no look-ups found under " << PELM_SOURCE_DIR;
    // These keys are not read from the scanned sources, so a fixed label stands where the file and
    // line would be.
    for (const LanguageKeys::TTextKey& key : ComputedTextKeys::All())
        wanted.push_back({ key, "ComputedTextKeys" });

    for (const TLanguage& language : Languages) {
        // Each file on its own: the fallback must not hide a missing translation.
        TModulJezyka module;
        QStringList lines;
        ASSERT_TRUE(module.LoadResourceText(language.id, &lines));
        // Keys are kept exactly as written, leading zeros included, because the wanted keys carry
        // their padding; the duplicate test above compares numbers by value instead.
        std::set<std::pair<QString, QString>> present;
        QString section;
        for (const QString& line : lines) {
            LanguageFile::TLine parsed = LanguageFile::ParseLine(line);
            if (parsed.Kind == LanguageFile::TLine::Section)
                section = parsed.Name;
            else if (parsed.Kind == LanguageFile::TLine::Key)
                present.insert({ section, parsed.Name });
        }
        // A missing text does not end the loop, so one run lists the gaps of both languages with
        // the places that ask for them.
        for (const auto& found : wanted)
            EXPECT_TRUE(present.count({ found.Key.Section, found.Key.Key }))
                << language.member.toStdString() << " lacks "
                << TModulJezyka::MissingTextMark(found.Key.Section, found.Key.Key).toStdString() << " asked for at "
                << found.Where.toStdString();
    }
}

TEST(LanguageResources, SharedComponentKeysKeepTheirMeaningInEveryLanguage)
{
    // These keys caption the vehicle fields, the wizard's calibration and
    // final pages and the options dialog; no page title may take them.
    struct Case {
        int tag;
        const char* russian;
        const char* ukrainian;
        // clang-format off
    } cases[] = {
        {30, "Калибровка", "Калібрування"},
        {36, "Завершить", "Завершити"},
        {38, "Данные автомобиля", "Дані автомобіля"},
        {39, "Газовая установка", "Газова установка"},
        {43, "VIN", "VIN"},
        {44, "Марка", "Марка"},
        {45, "Модель", "Модель"},
        {46, "Код двигателя", "Код двигуна"},
        {47, "Объём двигателя [см³]", "Об'єм двигуна [см³]"},
    };
    // clang-format on
    TModulJezyka module;
    // One module takes the languages in turn, so the second round also shows that loading a
    // language replaces the texts of the one before.
    for (const auto& [id, member] : Languages) {
        ASSERT_TRUE(module.LoadLanguage(id));
        for (const Case& c : cases)
            EXPECT_EQ(module.GetTagText(c.tag),
                QString::fromUtf8(id == TModulJezyka::LanguageRussian ? c.russian : c.ukrainian))
                << member.toStdString() << " tag " << c.tag;
    }
}

} // namespace
