#pragma once
#include "link/TMorvPacketTypeSet.h"
#include "link/TMorvReplySlots.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// What keeps another request's data out of a request's reply when the line
// drops, delays, repeats or cuts packets. Matching by message identity alone
// is not enough there: a repeated or late reply to an earlier request carries
// the same identity as the next request's reply. Three rules close that gap:
// - on a line that gives each request back as an echo, nothing received
//   before the request's own echo can be its reply;
// - after a lost reply the next request waits until the line has been quiet
//   for the longest reply's transfer time, so a late reply arrives while
//   nothing is awaited; the same request sent again, unchanged, goes at
//   once (a late reply answers it as well), and the wait then falls to the
//   request after it, which also lets pass the time the retry's own reply
//   may still come behind the late one;
// - a frame still unfinished when a new copy of it begins was cut short; it
//   is settled then, never glued to the copy (whose first half would sum up
//   the same and pass as a sound frame).
// Times are TCommPort::SystemTime values (100-ns units).
class TReplyGuard {
public:
    // A write ended at Now. Awaited: it was a whole request whose reply is
    // waited for. Echo: the identity its echo carries, or
    // TMorvReplySlots::EmptySlot when no echo is awaited.
    void Sent(std::int64_t Now, bool Awaited, std::uint8_t Protocol, std::uint16_t Echo);
    // Whether a received packet may settle the request's reply: false before
    // the request's echo has come, and for the echo itself.
    bool MayBeReply(std::uint8_t Protocol, std::uint16_t Identity);

    // The reply of the last write, to Request, was lost at Now: when one was
    // waited for (it may still come late), the next request waits for Quiet
    // of silence.
    void ReplyLost(std::int64_t Now, std::int64_t Quiet, const QByteArray& Request);
    // How long the request Next must still wait at Now; 0 when it may go.
    std::int64_t QuietWait(std::int64_t Now, const QByteArray& Next);

    // Bytes arrived at Now: the quiet a lost reply asks for starts again.
    void Arrived(std::int64_t Now) { FLastArrival = Now; }

    // Whether Arrived begins a new frame with the identity of the unfinished
    // one at the start of Pending, of a protocol in Types.
    static bool RepeatsFrame(const std::uint8_t* Pending, std::size_t PendingSize, const std::uint8_t* Arrived,
        std::size_t ArrivedSize, TMorvPacketTypeSet Types);

    // A new opening of the line: nothing awaited, no wait.
    void Reset();

private:
    std::uint8_t FEchoProtocol = 0;
    std::uint16_t FEcho = TMorvReplySlots::EmptySlot;
    bool FAwaited = false;
    std::int64_t FQuiet = 0;
    std::int64_t FQuietFrom = 0;
    std::int64_t FLastArrival = 0;
    // When the last awaited request was written.
    std::int64_t FSentAt = 0;
    // The request whose reply was lost.
    QByteArray FLost;
    // How long after the lost request its retry went at once: a late reply
    // to the one may be followed by the retry's own this much later.
    std::int64_t FRetryGap = 0;
};
