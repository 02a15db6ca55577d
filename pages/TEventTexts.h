#pragma once
#include <QString>

class TModulJezyka;

// The texts of the operating-state log's events and of the reasons the
// controller switched to petrol, as the log, the freeze frames and the
// message line show them.
class TEventTexts {
public:
    explicit TEventTexts(const TModulJezyka& Language);

    // The reason's text alone, or led by "switch to petrol: " in the long
    // form; a reason without a text shows its number in parentheses.
    QString SwitchReasonText(int Code, bool LongForm) const;
    // A log event: codes 253 to 508 are switches to petrol with the reason
    // code - 253, every other code has a text of its own.
    QString EventText(int Code) const;
    const TModulJezyka& Language() const { return FLanguage; }

    // The first and last log code that stands for a switch to petrol.
    static constexpr int FirstSwitchCode = 253;
    static constexpr int LastSwitchCode = 508;

private:
    const TModulJezyka& FLanguage;
};
