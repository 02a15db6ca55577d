#pragma once
// The simulated controller's memory areas, read and written by block and
// page: each area keeps the bytes a real controller sends for it, so a read
// reply is the image itself and a write changes it for the next read.
#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SimMemory {
public:
    SimMemory();

    // The reply packet of the first controller to a protocol-1 request of the
    // program (memory reads and writes, commands); empty when the request is
    // not one of those or names an area or page the controller does not have.
    QByteArray Answer(const QByteArray& request);

    // Bytes of one page as the controller keeps them; empty when there is no
    // such page.
    QByteArray Page(int area, int page) const;
    // Replaces the bytes of a page the controller has; a read of it then
    // answers with exactly these, a shorter page with a shorter reply.
    void SetPage(int area, int page, const QByteArray& bytes);
    // A live-data reply's data: session byte, sub-record length, status...
    void SetSession(uint8_t session) { FSession = session; }
    uint8_t Session() const { return FSession; }
    // ... and the status item's bytes after its length byte (status word
    // first; bytes 7 and 8 name the map cell an OBD module is learning).
    QByteArray LiveStatus = QByteArray(2, '\0');
    // The data of its error-list reply: two bytes, the bitmap's length and
    // bitmap (bit i: error code i is active), the count of values and the
    // values of codes 0, 1, 2...; none active and none counted by default.
    // Erasing the errors clears the bitmap and the values, the list keeps
    // its length.
    QByteArray ErrorReply = QByteArray("\0\0\1\0\0", 5);
    // The lock codes it was sent (unmasked), in order.
    std::vector<QByteArray> LockCodes;
    // How many live-data requests it answered.
    int LiveReplies = 0;
    // The commands it answered, in order: message and data.
    std::vector<std::pair<uint8_t, QByteArray>> Commands;
    // How many of them, from the From-th on, were of the message. (The link
    // sends a command again when its answer comes late, so one command may
    // be answered more than once.)
    int CommandsOf(uint8_t Message, std::size_t From = 0) const;

private:
    // Command 9 of the command context: the errors erased.
    static constexpr uint8_t EraseErrorsCommand = 9;
    // Command 13: the whole multiplier set to one value.
    static constexpr uint8_t FlatMultiplierCommand = 13;
    // Command 14: the control algorithm, which the controller keeps in its
    // setting 63.
    static constexpr uint8_t AlgorithmCommand = 14;
    static constexpr int AlgorithmAddress = 63;

    // The lock-code message: the marker at 252 goes when the code matches
    // the one kept at 253..255 since the lock's settings write.
    static constexpr uint8_t LockCodeMessage = 243;
    static constexpr int LockMarkerAddress = 252;
    static constexpr int LockCodeAddress = 253;

    QByteArray* Find(int area, int page);
    void Unlock(const QByteArray& maskedCode);
    void SetFlatMultiplier(uint8_t value);
    void EraseErrors();
    QByteArray ReadReply(int area, int page);
    QByteArray WriteReply(uint8_t message, const QByteArray& data);

    std::array<std::array<QByteArray, 16>, 16> FAreas;
    uint8_t FSession = 0;
};
