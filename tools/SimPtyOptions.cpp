/*
 * Turns the command line into settings for the simulator. Parse walks the arguments, passes each
 * value to ParseBaudRate or ParseFault, and then settles what depends on all of them together.
 * Faults of single replies gather as percentages in FChances, with an optional length in FDelayMs,
 * while Silent and Vanish go to TimedFaults with their moment after the start. ApplyTo hands over
 * only the chances and the delay length, and belongs after a Parse that returned true. A failed
 * Parse leaves its message in Error.
 */
#include "tools/SimPtyOptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

using TFault = SimFaultScript::TFault;

std::optional<TFault> FaultNamed(const QString& Word)
{
    // The loop needs the enumerators to run without gaps from 0 to Vanish as the last; one added
    // after Vanish would not be found. The comparison is case-sensitive.
    for (int kind = 0; kind <= static_cast<int>(TFault::Vanish); ++kind)
        if (SimFaultScript::Name(static_cast<TFault>(kind)) == Word)
            return static_cast<TFault>(kind);
    return std::nullopt;
}

// The faults of single replies, as against those of the controller or line.
bool IsReplyFault(TFault Fault)
{
    // A fault newly added to TFault counts as a reply fault, and so takes a percentage, unless it
    // is excluded here.
    return Fault != TFault::Silent && Fault != TFault::Vanish;
}

// "10%" gives 10; empty for no percentage or one above 100.
std::optional<int> Percentage(const QString& Text)
{
    // 0% and 100% both pass; 101% fits the form but fails the range check, and 1000% fails the
    // form.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})%$"));
    const QRegularExpressionMatch match = form.match(Text);
    if (!match.hasMatch() || match.captured(1).toInt() > 100)
        return std::nullopt;
    return match.captured(1).toInt();
}

// "250ms" or "5s"; empty for anything else or more than a day.
std::optional<std::chrono::milliseconds> Duration(const QString& Text)
{
    // Nine digits at most keep the multiplication by 1000 far inside 64 bits; "2s" becomes 2000
    // ms.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})(ms|s)$"));
    const QRegularExpressionMatch match = form.match(Text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::chrono::milliseconds length(match.captured(1).toLongLong() * (match.captured(2) == "s" ? 1000 : 1));
    // Exactly a day still passes: 86400s is accepted, 86401s is not.
    if (length > std::chrono::hours(24))
        return std::nullopt;
    return length;
}

} // namespace

QString SimPtyOptions::Usage()
{
    // The defaults of 19200 baud and 300 ms are plain text here, so a change to either default has
    // to be repeated in this string.
    return QStringLiteral("Usage: pelm-sim-pty [--baud N] [--digital-panel] [--fault WORD[:ARG]]...\n"
                          "Serves the simulated controller (engine idling, OBD module, switch panel) on a\n"
                          "pseudo-terminal paced like its line, prints the terminal's path and serves\n"
                          "until interrupted (SIGINT or SIGTERM).\n"
                          "\n"
                          "  --baud N             line speed in baud, 11 bits a byte (default 19200)\n"
                          "  --digital-panel      the car's switch is the digital RGB panel (switch\n"
                          "                       type 3 on a controller that drives it)\n"
                          "  --fault WORD[:ARG]   a fault of the simulated controller; repeatable:\n"
                          "      drop:P%, duplicate:P%, truncate:P%, corrupt:P%, delay:P%\n"
                          "                       each reply suffers it with a chance of P percent\n"
                          "                       (the chances add up to 100 % at most)\n"
                          "      delay:T          delayed replies come T late (T as 250ms or 2s;\n"
                          "                       300 ms unless given); without delay:P% every\n"
                          "                       reply that no other fault takes is delayed\n"
                          "      silent:T         T after the start the controller answers no more\n"
                          "      vanish:T         T after the start the line hangs up halfway\n"
                          "                       through the next reply\n"
                          "      WORD alone       every reply suffers it, or it strikes at the start\n"
                          "  --help               this text\n"
                          "\n"
                          "Exit status: 0 when stopped, 1 when no pseudo-terminal could be opened,\n"
                          "2 for bad arguments.\n");
}

bool SimPtyOptions::Parse(const QStringList& Arguments)
{
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Parsing goes on after a request for help, so a bad argument further along still
            // makes Parse fail.
            Help = true;
            continue;
        }
        if (argument == QLatin1String("--digital-panel")) {
            DigitalPanel = true;
            continue;
        }
        if (argument != QLatin1String("--baud") && argument != QLatin1String("--fault"))
            return Fail(QStringLiteral("unknown argument \"%1\"").arg(argument));
        if (i + 1 == Arguments.size())
            return Fail(QStringLiteral("%1 needs a value").arg(argument));
        // The next argument is taken as the value whatever it looks like: "--baud --help" fails as
        // a bad line speed and doesn't set Help.
        const QString& value = Arguments[++i];
        // The parser that failed has already set Error, so false is passed on as it is.
        if (!(argument == QLatin1String("--baud") ? ParseBaudRate(value) : ParseFault(value)))
            return false;
    }
    // The sum waits until all arguments are read because a repeated fault replaces its earlier
    // chance: drop:60% followed by drop:30% counts as 30.
    const int total = std::accumulate(FChances.begin(), FChances.end(), 0,
        [](int sum, const std::pair<const TFault, int>& chance) { return sum + chance.second; });
    // This check comes before the delay gets its share, which would otherwise be negative. With
    // drop:10% and delay:2s the delay gets 90; with delay:20% given as well it keeps 20, since
    // try_emplace leaves an existing entry alone.
    if (total > 100)
        return Fail(QStringLiteral("the chances of the faults add up to %1 %, more than 100 %").arg(total));
    // A delay length without a chance of its own: every reply no other fault takes.
    if (FDelayMs)
        FChances.try_emplace(TFault::Delay, 100 - total);
    // Being stable, the sort keeps faults set for the same moment in command-line order.
    std::stable_sort(TimedFaults.begin(), TimedFaults.end(),
        [](const TTimedFault& a, const TTimedFault& b) { return a.At < b.At; });
    return true;
}

void SimPtyOptions::ApplyTo(SimFaultScript& Script) const
{
    for (const auto& [fault, percent] : FChances)
        Script.SetChance(fault, percent);
    // Without a length from the command line, the script keeps the delay it already has.
    if (FDelayMs)
        Script.SetDelayMs(*FDelayMs);
}

bool SimPtyOptions::ParseBaudRate(const QString& Text)
{
    bool ok = false;
    // A minus sign, a fraction or a number above 4294967295 clears ok, and BaudRate then keeps its
    // earlier value.
    const std::uint32_t rate = Text.toUInt(&ok);
    if (!ok || rate == 0)
        return Fail(QStringLiteral("bad line speed \"%1\": a whole number of baud above 0").arg(Text));
    BaudRate = rate;
    return true;
}

bool SimPtyOptions::ParseFault(const QString& Text)
{
    const qsizetype colon = Text.indexOf(u':');
    // Without a colon the index is -1, for which left returns the whole text. "delay:250ms" splits
    // into "delay" and "250ms", and "drop:" means the same as "drop".
    const QString word = Text.left(colon);
    const QString argument = colon < 0 ? QString() : Text.mid(colon + 1);
    const std::optional<TFault> fault = FaultNamed(word);
    if (!fault)
        return Fail(QStringLiteral("unknown fault \"%1\"").arg(word));
    if (!IsReplyFault(*fault)) {
        const std::optional<std::chrono::milliseconds> at
            = argument.isEmpty() ? std::chrono::milliseconds(0) : Duration(argument);
        if (!at)
            return Fail(QStringLiteral("%1 takes a time such as 5s or 500ms, not \"%2\"").arg(word, argument));
        // Timed faults are appended, not replaced: silent:5s and silent:9s leave two entries.
        TimedFaults.push_back({ *fault, *at });
        return true;
    }
    if (argument.isEmpty()) {
        // Two different words alone, such as drop and corrupt, make 200 together, which Parse
        // refuses at the end.
        FChances[*fault] = 100;
        return true;
    }
    // A percentage and a time can't be confused, as one ends in % and the other in s. For a delay
    // they fill separate fields, so both may be given in two --fault options.
    if (const std::optional<int> percent = Percentage(argument)) {
        FChances[*fault] = *percent;
        return true;
    }
    if (*fault == TFault::Delay) {
        if (const std::optional<std::chrono::milliseconds> length = Duration(argument)) {
            // The cast can't overflow, because Duration allows a day at most, which is 86400000
            // ms.
            FDelayMs = static_cast<int>(length->count());
            return true;
        }
        return Fail(
            QStringLiteral("delay takes a percentage such as 10% or a time such as 250ms, not \"%1\"").arg(argument));
    }
    return Fail(QStringLiteral("%1 takes a percentage from 0% to 100%, not \"%2\"").arg(word, argument));
}

// The constant false lets a caller record the message and leave in one return statement.
bool SimPtyOptions::Fail(const QString& Text)
{
    Error = Text;
    return false;
}
