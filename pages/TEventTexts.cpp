#include "pages/TEventTexts.h"

#include "foundation/TModulJezyka.h"

TEventTexts::TEventTexts(const TModulJezyka& Language) : FLanguage(Language)
{
}

QString TEventTexts::SwitchReasonText(int Code, bool LongForm) const
{
    QString text;
    // Reason texts are stored under the log code, so reason 1 is looked up as 254; an empty text
    // counts as none.
    if (Code < 1 || Code > 255
        || !FLanguage.TryGetText(QStringLiteral("20"), QString::number(Code + FirstSwitchCode), text) || text.isEmpty())
        text = QStringLiteral("(%1)").arg(Code);
    return LongForm ? FLanguage.GetLogEventText(FirstSwitchCode) + QStringLiteral(": ") + text : text;
}

QString TEventTexts::EventText(int Code) const
{
    if (Code < FirstSwitchCode || Code > LastSwitchCode)
        return FLanguage.GetLogEventText(Code);
    // Code 253 itself becomes reason 0, which has no text and shows as "(0)" after the prefix.
    return SwitchReasonText(Code - FirstSwitchCode, true);
}
