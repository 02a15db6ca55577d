#pragma once
// A model on a link opened over a pseudo-terminal nobody answers. The link
// holds its first write until the line has been quiet after the open, which
// takes the event loop: until then every request stays in the queue to be
// looked at.
#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvConnection.h"
#include "tests/controller/ModelFixture.h"
#include "tests/support/PtyPair.h"

class ModelOnQuietLine : public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pty.Valid());
        ASSERT_TRUE(Link.Open(Pty.SlavePath(), 19200, sParityOdd, 8, sStopBits1));
        Model.SetLink(&Link);
    }
    void TearDown() override
    {
        Model.SetLink(nullptr);
        Link.Close();
    }

    std::deque<TTxQueItem>& Queue() { return Link.GetTxQue(); }
    // The plain data of a queued protocol-1 packet, header included.
    static QByteArray PlainPacket(const TTxQueItem& item)
    {
        QByteArray packet = item.Packet;
        reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
        return packet;
    }

    PtyPair Pty;
    TMorvConnection Link{ nullptr };
};
