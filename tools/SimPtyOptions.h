#pragma once
// The command line of pelm-sim-pty: the line's speed and the faults its
// simulated controller suffers.
#include "tests/support/SimFaultScript.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class SimPtyOptions {
public:
    using TFault = SimFaultScript::TFault;

    // A fault that strikes once, this long after the start.
    struct TTimedFault {
        TFault Fault;
        std::chrono::milliseconds At;
    };

    static QString Usage();

    // The arguments after the program's name; false, with Error set, for one
    // it cannot take.
    bool Parse(const QStringList& Arguments);
    // The chances of the reply faults and the delay length.
    void ApplyTo(SimFaultScript& Script) const;

    bool Help = false;
    std::uint32_t BaudRate = 19200;
    // The car's switch is the digital RGB panel instead of a classic one.
    bool DigitalPanel = false;
    // In start order.
    std::vector<TTimedFault> TimedFaults;
    QString Error;

private:
    bool ParseBaudRate(const QString& Text);
    bool ParseFault(const QString& Text);
    bool Fail(const QString& Text);

    std::map<TFault, int> FChances;
    std::optional<int> FDelayMs;
};
