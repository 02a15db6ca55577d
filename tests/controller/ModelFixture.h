#pragma once
// A controller model with its events recorded, and packets fed to its reply
// dispatcher as the link would deliver them (data unscrambled).
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct TRecordedEvent {
    TControllerEvent Code;
    std::intptr_t Argument1;
    std::intptr_t Argument2;
};

class EventRecorder {
public:
    void On(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t Argument2)
    {
        Events.push_back({ Code, Argument1, Argument2 });
        if (Hook)
            Hook(Code);
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& e : Events)
            codes.push_back(e.Code);
        return codes;
    }
    bool Has(int Code) const
    {
        for (const auto& e : Events)
            if (e.Code == Code)
                return true;
        return false;
    }
    int Count(int Code) const
    {
        int n = 0;
        for (const auto& e : Events)
            n += e.Code == Code;
        return n;
    }
    std::vector<TRecordedEvent> Events;
    // A test may act on each event as it comes.
    std::function<void(int)> Hook;
};

class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() : Model(TControllerEventHandler(&Recorder, &EventRecorder::On)) {}

    // Delivers a packet as received: the dispatcher gets the plain data.
    void Deliver(QByteArray packet)
    {
        reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
        Model.ProcessReply(reinterpret_cast<const uint8_t*>(packet.constData()), static_cast<uint32_t>(packet.size()));
    }

    // An identification block of a normal firmware with OBD, the given map
    // row width and limits pages.
    static QByteArray Identification(uint8_t rowWidth = 32, uint8_t limitPages = 3, const char* identity = "SIM")
    {
        QByteArray block(94, '\0');
        block[1] = 'A';
        block[2] = 0x02;
        block[4] = 4;
        block.replace(9, static_cast<int>(qstrlen(identity)), identity);
        block[47] = 90;
        block[48] = 24;
        block[49] = 3;
        block[50] = 15;
        block[72] = static_cast<char>(limitPages);
        block[78] = static_cast<char>(rowWidth);
        return block;
    }

    void Identify(const QByteArray& block, bool second = false)
    {
        Deliver(TestPackets::Make1(second ? 2 : 1, second, 0, 0, block));
    }

    EventRecorder Recorder;
    TSterownik Model;
};
