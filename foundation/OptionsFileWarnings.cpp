/*
 * Turns the registry store's warnings into text for the user and finds the language to show it in.
 * Both functions only read the warning list. NamedLanguage needs no language module, so it can run
 * before one is loaded, while Text takes its wording from the module it is given.
 */
#include "foundation/OptionsFileWarnings.h"

#include "foundation/TModulJezyka.h"

#include <QStringList>
#include <QtEndian>

namespace OptionsFileWarnings {

namespace {

// A damaged file gets two sentences, the second depending on whether a copy was kept. Each path is
// filled into its own message before joining, so a "%1" inside the first path is not replaced by
// the second.
QString LineOf(const TModulJezyka& Language, const TRegistryWarning& Warning)
{
    switch (Warning.Kind) {
    case TRegistryWarning::rwDamaged:
        return Language.GetMessageText(920).arg(Warning.Path) + u' '
            + (Warning.KeptAs.isEmpty() ? Language.GetMessageText(922)
                                        : Language.GetMessageText(921).arg(Warning.KeptAs));
    case TRegistryWarning::rwFolderNotWritable:
        return Language.GetMessageText(923).arg(Warning.Path);
    case TRegistryWarning::rwNotSaved:
        return Language.GetMessageText(924).arg(Warning.Path);
    }
    return {};
}

} // namespace

QString Text(const TModulJezyka& Language, const std::vector<TRegistryWarning>& Warnings)
{
    QStringList lines;
    for (const TRegistryWarning& warning : Warnings)
        lines << LineOf(Language, warning);
    return lines.join(u'\n');
}

std::optional<int> NamedLanguage(const std::vector<TRegistryWarning>& Warnings, const QString& Key, const QString& Name)
{
    for (const TRegistryWarning& warning : Warnings) {
        // The first damaged warning with a fitting value wins. Type and size are both checked
        // because the read below takes exactly four bytes; 09 04 00 00 gives 1033.
        const TRegistryValue* value = warning.Readable.Value(Key, Name);
        if (warning.Kind == TRegistryWarning::rwDamaged && value && value->Type == Registry::REG_DWORD
            && value->Data.size() == 4)
            return qFromLittleEndian<qint32>(value->Data.constData());
    }
    return std::nullopt;
}

} // namespace OptionsFileWarnings
