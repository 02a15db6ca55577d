#pragma once
// The simulated controller's memory areas, read and written by block and
// page: each area keeps the bytes a real controller sends for it, so a read
// reply is the image itself and a write changes it for the next read.
#include <QByteArray>

#include <array>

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
    // The controller changes a page by itself: Bytes replace it when it
    // exists and they are as long as it is.
    void ChangePage(int area, int page, const QByteArray& bytes);
    // A live-data reply's data: session byte, sub-record length, status...
    void SetSession(uint8_t session) { FSession = session; }

private:
    QByteArray* Find(int area, int page);
    QByteArray ReadReply(int area, int page);
    QByteArray WriteReply(uint8_t message, const QByteArray& data);

    std::array<std::array<QByteArray, 16>, 16> FAreas;
    uint8_t FSession = 0;
};
