// Feeds arbitrary bytes to the language-file reader: as the text of a language
// file (through the whole load and a few look-ups) and as the zip archive the
// file is embedded in.
#include "foundation/LanguageFile.h"
#include "foundation/TModulJezyka.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"

#include <cstddef>
#include <cstdint>

namespace {

class TFuzzedLanguage : public TModulJezyka {
public:
    explicit TFuzzedLanguage(const QByteArray& Data) : data_(Data) {}
    bool LoadResourceText(int, QStringList* List) const override
    {
        *List = LanguageFile::DecodeLines(data_);
        return true;
    }

private:
    QByteArray data_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));

    TFuzzedLanguage module(bytes);
    if (module.LoadLanguage(TModulJezyka::LanguageUkrainian)) {
        module.GetTagText(123);
        module.GetTagText(-500901200);
        module.GetHistoryEventText(-3);
        module.GetSettingOptionText(0, 0);
    }

    try {
        TZipFile(bytes).ExtractFirst(QStringLiteral("*.*"));
    } catch (const EZipError&) {
    }
    return 0;
}
