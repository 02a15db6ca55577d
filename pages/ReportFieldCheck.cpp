#include "pages/ReportFieldCheck.h"

#include <QRegularExpression>

namespace ReportFieldCheck {

bool HasControlCharacter(const QString& Text)
{
    for (const QChar c : Text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

bool IsPlainAddress(const QString& Text)
{
    // The local part's characters of an unquoted address, a domain of
    // dot-separated labels with at least one dot.
    static const QRegularExpression address(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    // No longer than mail servers take one: its line could not be folded.
    constexpr qsizetype LongestAddress = 254, LongestLocalPart = 64;
    return Text.size() <= LongestAddress && Text.indexOf(QLatin1Char('@')) <= LongestLocalPart
        && address.match(Text).hasMatch();
}

} // namespace ReportFieldCheck
