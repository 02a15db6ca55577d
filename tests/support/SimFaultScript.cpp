/*
 * Decides what reaches the line in place of a reply. Apply looks in a fixed order: a vanished or
 * silent line, then faults aimed at one packet, then the queue, then a random draw. The first that
 * yields a fault passes the reply to Suffer, which counts and logs it and builds the chunks. Draws
 * share one generator, so the same seed, settings and run of replies give the same faults.
 */
#include "tests/support/SimFaultScript.h"

#include "link/MorvPacketHeader1_t_.h"

#include <algorithm>

QString SimFaultScript::Name(TFault Fault)
{
    // Indexed by the enumerator's value, so the order must follow TFault.
    static const char* const names[] = { "drop", "delay", "duplicate", "truncate", "corrupt", "silent", "vanish" };
    return QString::fromLatin1(names[static_cast<int>(Fault)]);
}

void SimFaultScript::Next(TFault Fault, int Count)
{
    for (int i = 0; i < Count; ++i)
        next_.push_back(Fault);
}

void SimFaultScript::NextOf(TFault Fault, std::uint16_t Identity)
{
    aimed_.emplace_back(Identity, Fault);
}

void SimFaultScript::SetRandom(int Percent, std::uint32_t Seed)
{
    percent_ = Percent;
    random_.seed(Seed);
}

int SimFaultScript::Count(TFault Fault) const
{
    return counts_[static_cast<int>(Fault)];
}

std::vector<SimLineChunk> SimFaultScript::Apply(const QByteArray& Reply)
{
    if (vanished_ || silent_)
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Reply.constData());
    if (Reply.size() >= MorvPacketHeader1_t_::DataOffset && header->IsValid()) {
        // An aimed fault waits while other replies pass and is used up by its first match; that
        // reply takes nothing from the queue or the generator.
        const auto aimed = std::find_if(aimed_.begin(), aimed_.end(),
            [&](const std::pair<std::uint16_t, TFault>& Aim) { return Aim.first == header->Identity(); });
        if (aimed != aimed_.end()) {
            const TFault fault = aimed->second;
            aimed_.erase(aimed);
            return Suffer(fault, Reply);
        }
    }
    if (!next_.empty()) {
        const TFault fault = next_.front();
        next_.erase(next_.begin());
        return Suffer(fault, Reply);
    }
    if (const std::optional<TFault> fault = Draw())
        return Suffer(*fault, Reply);
    return { { Reply, 0 } };
}

std::optional<SimFaultScript::TFault> SimFaultScript::Draw()
{
    if (percent_ > 0) {
        if (static_cast<int>(random_() % 100) < percent_)
            return static_cast<TFault>(random_() % ReplyFaults);
        return std::nullopt;
    }
    const int roll = static_cast<int>(random_() % 100);
    // The chances are laid end to end: with drop 10 and delay 5, a roll of 12 is past 10 but under
    // 15, so the reply is late.
    int upTo = 0;
    for (int fault = 0; fault < ReplyFaults; ++fault) {
        upTo += chances_[fault];
        if (roll < upTo)
            return static_cast<TFault>(fault);
    }
    return std::nullopt;
}

std::vector<SimLineChunk> SimFaultScript::Suffer(TFault Fault, const QByteArray& Reply)
{
    // Replies withheld later by a silent or vanished line leave Apply before this point, so they
    // are neither counted nor logged.
    ++counts_[static_cast<int>(Fault)];
    log_ << Name(Fault);
    switch (Fault) {
    case TFault::Drop:
        return {};
    case TFault::Delay:
        return { { Reply, delayMs_ } };
    case TFault::Duplicate:
        return { { Reply, 0 }, { Reply, 0 } };
    case TFault::Truncate:
        return { { Reply.left(Reply.size() / 2), 0 } };
    case TFault::Corrupt: {
        QByteArray damaged = Reply;
        // A data byte when there is one, so the header still names the packet.
        const qsizetype at = damaged.size() > 6 ? damaged.size() - 1 : damaged.size() / 2;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        return { { damaged, 0 } };
    }
    case TFault::Silent:
        silent_ = true;
        return {};
    case TFault::Vanish:
        vanished_ = true;
        return { { Reply.left(Reply.size() / 2), 0 } };
    }
    return {};
}
