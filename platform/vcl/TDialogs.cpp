#include "platform/vcl/TDialogs.h"

#include "platform/vcl/TQtDialogs.h"

#include <QRegularExpression>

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
    // Patterns as Qt reads them: separated by single blanks.
    const auto patternList = [](const QString& Text) {
        static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
        return Text.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
    };
    // A description that lists its patterns itself, last, in parentheses.
    static const QRegularExpression listed(QStringLiteral("\\s*\\(([^()]*)\\)$"));
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = patternList(parts[i + 1]);
        QString description = parts[i].trimmed();
        // Qt takes the patterns from the last parenthesis of the text: the
        // description's own list gives way to them, so they show once.
        const QRegularExpressionMatch match = listed.match(description);
        if (match.hasMatch() && patternList(match.captured(1)) == patterns)
            description.truncate(match.capturedStart());
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}
