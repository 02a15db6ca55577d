#pragma once
// A soak of requests over many packet links on one event loop, each on the
// in-process line to a simulated controller whose replies suffer mixed faults
// (drop, late, duplicate, cut short, corrupt). The requests come in pairs: a
// whole-page write stamped with the pair's number, then a read of that page,
// which must come back with that stamp. Each request must end exactly once,
// by a sound reply or by its last loss, and no reply may carry another
// request's data.
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class SimLinkSoak {
public:
    SimLinkSoak(int Links, int PairsPerLink, int FaultPercent, std::uint32_t Seed);
    ~SimLinkSoak();
    SimLinkSoak(const SimLinkSoak&) = delete;
    SimLinkSoak& operator=(const SimLinkSoak&) = delete;

    // Serves the event loop until every request has ended (true) or
    // Milliseconds have passed.
    bool Run(int Milliseconds);

    int Requests() const;
    // Requests that did not end exactly once, and replies with the data of
    // another request, as readable lines.
    QStringList Problems() const;
    int WrongDeliveries() const;
    // Replies that suffered a fault, over all links.
    int Faults();

private:
    class TLane;
    std::vector<std::unique_ptr<TLane>> FLanes;
};
