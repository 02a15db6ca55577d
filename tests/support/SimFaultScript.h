#pragma once
// The faults the simulated controller's line suffers, on command: the same
// script serves every transport. Each reply the controller makes passes
// through Apply, which says what reaches the line instead: nothing, the
// reply late, twice, cut short or with a byte flipped; or the controller
// goes silent, or its line vanishes halfway through the reply.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

// Bytes put on the line after DelayMs of silence.
struct SimLineChunk {
    QByteArray Bytes;
    int DelayMs = 0;
};

class SimFaultScript {
public:
    enum class TFault { Drop, Delay, Duplicate, Truncate, Corrupt, Silent, Vanish };
    static QString Name(TFault Fault);

    // The next Count replies suffer Fault (Silent and Vanish last for good).
    void Next(TFault Fault, int Count = 1);
    // The next reply that is the protocol-1 packet Identity (device byte and
    // message, as the link awaits it) suffers Fault; replies of other kinds
    // pass as the rest of the script says.
    void NextOf(TFault Fault, std::uint16_t Identity);
    // From now on each reply suffers, with the given chance in percent, one
    // of drop, delay, duplicate, truncate and corrupt, drawn from Seed.
    void SetRandom(int Percent, std::uint32_t Seed);
    // Without SetRandom: each reply suffers one of those five faults, each
    // with its own chance in percent (the chances add up to 100 at most),
    // drawn from Seed.
    void SetChance(TFault Fault, int Percent) { chances_[static_cast<int>(Fault)] = Percent; }
    void Seed(std::uint32_t Seed) { random_.seed(Seed); }
    void SetDelayMs(int Milliseconds) { delayMs_ = Milliseconds; }
    void Recover() { silent_ = false; }

    std::vector<SimLineChunk> Apply(const QByteArray& Reply);

    // The line has gone: the transport hangs up after the chunks Apply gave.
    bool Vanished() const { return vanished_; }
    int Count(TFault Fault) const;
    // What was done, one entry per reply that suffered a fault.
    const QStringList& Log() const { return log_; }

private:
    static constexpr int ReplyFaults = 5;

    std::optional<TFault> Draw();
    std::vector<SimLineChunk> Suffer(TFault Fault, const QByteArray& Reply);

    std::vector<TFault> next_;
    std::vector<std::pair<std::uint16_t, TFault>> aimed_;
    int percent_ = 0;
    int chances_[ReplyFaults] = {};
    std::mt19937 random_;
    int delayMs_ = 300;
    bool silent_ = false;
    bool vanished_ = false;
    int counts_[7] = {};
    QStringList log_;
};
