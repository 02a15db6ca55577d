/*
 * Swaps the installed Qt base translation for that of another locale.
 */
#include "platform/system/TSystemDialogLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void TSystemDialogLanguage::Use(const QString& Locale)
{
    // Installing does not pass ownership, so the translator is kept here; the old one goes first,
    // leaving none if the load fails.
    static std::unique_ptr<QTranslator> current;
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + Locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
}
