#include "platform/registry/TRegistryHive.h"

#include <QStringList>

namespace {
bool HasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}
} // namespace

TRegistryHive::TRegistryHive()
{
    keys_[QString()] = TKey();
}

QString TRegistryHive::Fold(const QString& text)
{
    return text.toCaseFolded();
}

bool TRegistryHive::IsValidKeyPath(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (HasControlCharacter(path))
        return false;
    for (const QString& segment : path.split(u'\\'))
        if (segment.isEmpty())
            return false;
    return true;
}

bool TRegistryHive::IsValidValueName(const QString& name)
{
    return !HasControlCharacter(name);
}

bool TRegistryHive::KeyExists(const QString& path) const
{
    return Key(path) != nullptr;
}

const TRegistryHive::TKey* TRegistryHive::Key(const QString& path) const
{
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

void TRegistryHive::CreateKey(const QString& path)
{
    if (path.isEmpty())
        return;
    qsizetype end = 0;
    while (end >= 0) {
        end = path.indexOf(u'\\', end + 1);
        QString partial = end < 0 ? path : path.left(end);
        TKey& key = keys_[Fold(partial)];
        if (key.Path.isEmpty())
            key.Path = partial;
    }
}

bool TRegistryHive::DeleteTree(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folded = Fold(path);
    auto it = keys_.find(folded);
    if (it == keys_.end())
        return false;
    const QString below = folded + u'\\';
    for (it = keys_.begin(); it != keys_.end();)
        it = it->first == folded || it->first.startsWith(below) ? keys_.erase(it) : std::next(it);
    return true;
}

const TRegistryValue* TRegistryHive::Value(const QString& path, const QString& name) const
{
    const TKey* key = Key(path);
    if (!key)
        return nullptr;
    auto it = key->Values.find(Fold(name));
    return it == key->Values.end() ? nullptr : &it->second.Value;
}

bool TRegistryHive::SetValue(const QString& path, const QString& name, const TRegistryValue& value)
{
    auto it = keys_.find(Fold(path));
    if (it == keys_.end())
        return false;
    TNamedValue& slot = it->second.Values[Fold(name)];
    if (slot.Name.isEmpty())
        slot.Name = name;
    slot.Value = value;
    return true;
}

bool TRegistryHive::DeleteValue(const QString& path, const QString& name)
{
    auto it = keys_.find(Fold(path));
    return it != keys_.end() && it->second.Values.erase(Fold(name)) > 0;
}

bool TRegistryHive::operator==(const TRegistryHive& other) const
{
    if (keys_.size() != other.keys_.size())
        return false;
    for (auto a = keys_.begin(), b = other.keys_.begin(); a != keys_.end(); ++a, ++b) {
        if (a->first != b->first || a->second.Values.size() != b->second.Values.size())
            return false;
        for (auto va = a->second.Values.begin(), vb = b->second.Values.begin(); va != a->second.Values.end();
             ++va, ++vb)
            if (va->first != vb->first || !(va->second.Value == vb->second.Value))
                return false;
    }
    return true;
}
