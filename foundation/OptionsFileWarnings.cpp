#include "foundation/OptionsFileWarnings.h"

#include "foundation/TModulJezyka.h"

#include <QStringList>

namespace OptionsFileWarnings {

namespace {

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

} // namespace OptionsFileWarnings
