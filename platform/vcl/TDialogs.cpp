#include "platform/vcl/TDialogs.h"

#include "platform/vcl/TQtDialogs.h"

namespace {
TQtDialogs realDialogs;
TDialogs* current = nullptr;
} // namespace

TDialogs& Dialogs()
{
    return current ? *current : realDialogs;
}

TDialogs* SetDialogs(TDialogs* Replacement)
{
    TDialogs* previous = current;
    current = Replacement;
    return previous;
}

QStringList TDialogs::NameFilters(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString description = parts[i].trimmed();
        // Qt takes the patterns from the last parenthesis of the text.
        filters << (description.endsWith(QStringLiteral("(%1)").arg(patterns))
                ? description
                : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}
