/*
 * Keeps keys and values in ordered maps indexed by case-folded names, with paths such as "a\b"
 * held flat rather than as nested nodes. Lookups and edits therefore fold their argument first,
 * and a subtree is found by its path prefix. SetValue needs an existing key, so CreateKey must
 * come before it.
 */
#include "platform/registry/TRegistryHive.h"

#include <QStringList>

#include <algorithm>

bool TRegistryHive::IsValidValueName(const QString& Name)
{
    return std::none_of(Name.begin(), Name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A leading, trailing or doubled backslash yields an empty segment when split, which rejects the
// path.
bool TRegistryHive::IsValidKeyPath(const QString& Path)
{
    return Path.isEmpty() || (IsValidValueName(Path) && !Path.split(u'\\').contains(QString()));
}

const TRegistryHive::TKey* TRegistryHive::Key(const QString& Path) const
{
    const auto it = FKeys.find(Path.toCaseFolded());
    return it == FKeys.end() ? nullptr : &it->second;
}

void TRegistryHive::CreateKey(const QString& Path)
{
    // For "A\B" the first pass makes "A"; the second finds no backslash, so end is -1 and left(-1)
    // takes the whole path. The root starts at -1 and skips the loop.
    for (qsizetype end = Path.isEmpty() ? -1 : 0; end >= 0;) {
        end = Path.indexOf(u'\\', end + 1);
        TKey& key = FKeys[Path.left(end).toCaseFolded()];
        if (key.Path.isEmpty())
            key.Path = Path.left(end);
    }
}

bool TRegistryHive::DeleteTree(const QString& Path)
{
    const QString folded = Path.toCaseFolded();
    if (Path.isEmpty() || !FKeys.erase(folded))
        return false;
    // The added backslash spares siblings: deleting "a\b" takes "a\b\c" but not "a\bc".
    std::erase_if(FKeys, [&folded](const auto& key) { return key.first.startsWith(folded + u'\\'); });
    return true;
}

const TRegistryValue* TRegistryHive::Value(const QString& Path, const QString& Name) const
{
    const TKey* key = Key(Path);
    if (!key)
        return nullptr;
    const auto it = key->Values.find(Name.toCaseFolded());
    return it == key->Values.end() ? nullptr : &it->second.Value;
}

bool TRegistryHive::SetValue(const QString& Path, const QString& Name, const TRegistryValue& Value)
{
    const auto key = FKeys.find(Path.toCaseFolded());
    if (key == FKeys.end())
        return false;
    TNamedValue& slot = key->second.Values[Name.toCaseFolded()];
    // An empty name marks a new slot, so later writes keep the first spelling.
    if (slot.Name.isEmpty())
        slot.Name = Name;
    slot.Value = Value;
    return true;
}

bool TRegistryHive::operator==(const TRegistryHive& Other) const
{
    // Both maps are sorted by folded name, so equal hives line up pair by pair.
    return std::ranges::equal(FKeys, Other.FKeys, [](const auto& a, const auto& b) {
        return a.first == b.first
            && std::ranges::equal(a.second.Values, b.second.Values,
                [](const auto& x, const auto& y) { return x.first == y.first && x.second.Value == y.second.Value; });
    });
}
