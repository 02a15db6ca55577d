/*
 * Runs write and read pairs over several links at once and keeps account of how each request
 * ended. Every lane queues its requests while it is built; Run then serves the event loop, in
 * which Received and Lost report endings to End. The request's id travels with it as user data and
 * ties a reply or a loss back to its pair. After Run, Problems and the counters sum up what the
 * lanes recorded.
 */
#include "tests/support/SimLinkSoak.h"

#include "link/TMorvConnection.h"
#include "link/TMorvPacketSet.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/TestPackets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <map>

namespace {

constexpr int RefuelArea = 9; // eight whole pages of 256 bytes, read and written alike
constexpr int PageBytes = 256;
constexpr std::uint32_t Retries = 5;

// The page the pair Pair writes and then reads back.
QByteArray Stamped(std::uint32_t Pair)
{
    QByteArray page(PageBytes, '\0');
    for (int i = 0; i < PageBytes; ++i)
        page[i] = static_cast<char>((Pair * 31 + static_cast<std::uint32_t>(i) * 7) >> (i % 4 * 2));
    // The pair's number overwrites the first four bytes, low byte first, so pages of different
    // pairs differ and a misplaced one can be named by its pair. Pair 258 gives 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        page[i] = static_cast<char>(Pair >> (8 * i));
    return page;
}

} // namespace

// One link with its own simulated controller. The link's events are bound to this object's
// address, so a lane must stay where it was built; the unique_ptr that holds it keeps it there
// while the list grows.
class SimLinkSoak::TLane : public TObject {
public:
    TLane(int Pairs, int FaultPercent, std::uint32_t Seed) : FPairs(Pairs)
    {
        FSim.Faults().SetRandom(FaultPercent, Seed);
        // Late enough to miss the reply time-out of a page read.
        FSim.Faults().SetDelayMs(600);
        FPort = new SimCommPort(&FLink, &FSim);
        FLink.SetCommPort(FPort);
        // The handlers are in place before the first request is queued, so no ending goes
        // unrecorded.
        FLink.OnPacketReceived = TMorvPacketEvent(this, &TLane::Received);
        FLink.OnReplyLoss = TMorvTransmitTxEvent(this, &TLane::Lost);
        FLink.Open();
        // One page for all: consecutive reads of a link ask the same and get
        // different answers, so a reply that ends the wrong read shows.
        const auto message = static_cast<std::uint8_t>(RefuelArea * 16 + Seed % 8);
        for (int pair = 0; pair < Pairs; ++pair) {
            // Writes get even ids and reads odd ones, and Received relies on it: pair 3 has ids 6
            // and 7, and 7 / 2 leads back to 3. A write is answered by 6 bytes without data, a
            // read by 6 plus the page, 262.
            Queue(TestPackets::Make1(0, 0, 2, message, Stamped(pair)), 6, 2 * pair);
            Queue(TestPackets::Make1(0, 0, 1, message), PageBytes + 6, 2 * pair + 1);
        }
    }

    int Requests() const { return 2 * FPairs; }
    bool Done() const { return FEnded == Requests(); }
    int Faults() { return static_cast<int>(FSim.Faults().Log().size()); }
    int WrongDeliveries() const { return FWrong; }
    void AddProblems(QStringList& Problems, int Lane) const
    {
        for (int id = 0; id < Requests(); ++id) {
            // A request that is not in the map ended zero times, which is a problem just as ending
            // twice is.
            const auto it = FEndings.find(id);
            const int endings = it == FEndings.end() ? 0 : it->second;
            if (endings != 1)
                Problems << QStringLiteral("link %1 request %2: ended %3 times").arg(Lane).arg(id).arg(endings);
        }
        for (const QString& wrong : FWrongLines)
            Problems << QStringLiteral("link %1 %2").arg(Lane).arg(wrong);
    }

private:
    void Queue(const QByteArray& Request, int ReplyLength, int Id)
    {
        TMorvPacketsMsg reply;
        TMorvPacketSet::PacketsMsgFromHeader1(reply, reinterpret_cast<const std::uint8_t*>(Request.constData()),
            static_cast<unsigned>(Request.size()), ProgModeAny);
        FLink.SendPacketData(Request, FLink.CalculateTxTimeOut(ReplyLength) + 60, &reply, 0, Retries, Id, false);
    }

    void Received(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
        TMorvPacketType, TCommErrorMask, const TMorvPacketState& Result, const TMorvPacketReplyMsg&, bool&)
    {
        // An unawaited or damaged reply ends nothing: the request stays open for a sound reply or
        // its last loss.
        if (!FLink.IsAwaitedReply() || (Result.Status & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum)))
            return;
        const std::uint32_t id = FLink.GetCurTxItem().UserData;
        End(id);
        // A write's reply has no page to compare, and a read is compared just when the buffer
        // holds exactly one packet. The request has already ended either way.
        if (id % 2 == 0 || PacketLength != BufferSize)
            return;
        const QByteArray data = TestPackets::Data1(QByteArray(reinterpret_cast<const char*>(Buffer), BufferSize));
        if (data != Stamped(id / 2)) {
            ++FWrong;
            FWrongLines << QStringLiteral("read %1 came back with the page of pair %2")
                               .arg(id)
                               .arg(data.size() >= 4 ? *reinterpret_cast<const std::int32_t*>(data.constData()) : -1);
        }
    }

    void Lost(TObject*, TTxQueItem& Item, TPacketTxReason)
    {
        // A loss with tries left is not an ending, since the request goes out again.
        if (Item.IsLastTry())
            End(Item.UserData);
    }

    void End(std::uint32_t Id)
    {
        // FEnded grows on the first ending alone, so a request that ends twice cannot stand in for
        // one still open and make Done true too early.
        if (++FEndings[static_cast<int>(Id)] == 1)
            ++FEnded;
    }

    int FPairs;
    // Declared before the link so that it is destroyed after it: the port the link owns points to
    // this controller.
    SimController FSim;
    TMorvConnection FLink{ nullptr };
    SimCommPort* FPort = nullptr; // owned by the link
    std::map<int, int> FEndings;
    int FEnded = 0;
    int FWrong = 0;
    QStringList FWrongLines;
};

SimLinkSoak::SimLinkSoak(int Links, int PairsPerLink, int FaultPercent, std::uint32_t Seed)
{
    // Consecutive seeds give the lanes different fault sequences and, through Seed % 8,
    // neighbouring lanes different pages.
    for (int i = 0; i < Links; ++i)
        FLanes.push_back(std::make_unique<TLane>(PairsPerLink, FaultPercent, Seed + static_cast<std::uint32_t>(i)));
}

// Defined here because destroying the lanes needs the complete TLane, which the header just
// declares.
SimLinkSoak::~SimLinkSoak() = default;

bool SimLinkSoak::Run(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    auto done
        = [this] { return std::all_of(FLanes.begin(), FLanes.end(), [](const auto& lane) { return lane->Done(); }); };
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more, so that requests finished in the last round count even if the time ran out
    // in it.
    return done();
}

int SimLinkSoak::Requests() const
{
    int n = 0;
    for (const auto& lane : FLanes)
        n += lane->Requests();
    return n;
}

QStringList SimLinkSoak::Problems() const
{
    QStringList problems;
    for (std::size_t i = 0; i < FLanes.size(); ++i)
        FLanes[i]->AddProblems(problems, static_cast<int>(i));
    return problems;
}

int SimLinkSoak::WrongDeliveries() const
{
    int n = 0;
    for (const auto& lane : FLanes)
        n += lane->WrongDeliveries();
    return n;
}

int SimLinkSoak::Faults()
{
    int n = 0;
    for (const auto& lane : FLanes)
        n += lane->Faults();
    return n;
}
