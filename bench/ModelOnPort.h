#pragma once
// The controller model wired to its link as the main window wires it, on the
// serial port at a path, counting the bytes the program writes and those the
// controller answers with (the echo of the program's own bytes takes no
// extra line time), and the event-loop waits the benchmarks share.
#include "bench/Figures.h"
#include "controller/TModelLinkWiring.h"
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

class ModelOnPort {
public:
    explicit ModelOnPort(const QString& PortPath) : Model(TControllerEventHandler(this, &ModelOnPort::OnEvent))
    {
        Link.SetPortName(PortPath);
        Wiring.Bind();
        Link.OnTransmit = TMorvTransmitTxEvent(this, &ModelOnPort::Transmitted);
        Link.OnPacketReceived = TMorvPacketEvent(this, &ModelOnPort::Received);
    }
    virtual ~ModelOnPort() = default;
    ModelOnPort(const ModelOnPort&) = delete;
    ModelOnPort& operator=(const ModelOnPort&) = delete;

    bool Idle() { return Link.GetTxQue().empty() && !Link.GetTxBusy() && !Link.GetRxBusy(); }
    double WireSeconds() const { return static_cast<double>(LineBytes) / Figures::LineBytesPerSecond; }

    TMorvConnection Link{ nullptr };
    TSterownik Model;
    TModelLinkWiring Wiring{ Link, Model };
    long LineBytes = 0;

protected:
    virtual void OnEvent(TControllerEvent, std::intptr_t, std::intptr_t) {}

private:
    void Transmitted(TObject* Sender, TTxQueItem& Item, TPacketTxReason Reason)
    {
        LineBytes += Item.Packet.size();
        Model.HandleTransmit(Sender, Item, Reason);
    }
    void Received(TObject* Sender, const std::uint8_t* Buffer, std::uint32_t Size, std::uint32_t Length,
        TMorvPacketType Type, TCommErrorMask Errors, const TMorvPacketState& State, const TMorvReplySlots& Reply,
        bool& CanTransmit)
    {
        if (Size >= MorvPacketHeader1_t_::DataOffset && Buffer[4] >> 5 != 0)
            LineBytes += Size;
        Model.HandlePacketReceived(Sender, Buffer, Size, Length, Type, Errors, State, Reply, CanTransmit);
    }
};

// Runs the event loop for the given time, sleeping while nothing happens.
inline void Wait(int Milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 60000)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        Wait(2);
    }
    return true;
}
