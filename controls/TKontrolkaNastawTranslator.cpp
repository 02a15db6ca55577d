/*
 * Fills a setting editor's caption and its two hints from the language module, and returns false
 * for a component of another class, which is left unchanged.
 */
#include "controls/TKontrolkaNastawTranslator.h"

#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "foundation/TModulJezyka.h"

namespace Vcl::Morvctrls {

bool TKontrolkaNastawTranslator::Translate(const TModulJezyka& Module, TComponent* Component, int32_t Tag,
    const LanguageKeys::TTagKeys& Keys) const
{
    auto* editor = dynamic_cast<TKontrolkaNastaw*>(Component);
    if (!editor)
        return false;
    LanguageKeys::TTagKeys keys = Keys;
    if (Tag > 0) {
        // Tag 12 looks up 1200, 1201 and 1202 in section 9; widening before the product keeps a
        // large Tag from overflowing.
        const auto key = static_cast<uint64_t>(Tag) * 100;
        keys = { QStringLiteral("9"), LanguageKeys::Padded(key, 5), LanguageKeys::Padded(key + 1, 5),
            LanguageKeys::Padded(key + 2, 5) };
    }
    editor->SetCaption(Module.GetTextOrMark(keys.Section, keys.Caption));
    editor->SetHint(Module.GetTextOrMark(keys.Section, keys.Hint2));
    editor->SetDetailsHint(Module.GetTextOrMark(keys.Section, keys.Hint1));
    return true;
}

} // namespace Vcl::Morvctrls
