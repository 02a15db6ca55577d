#pragma once
// The controller model on a packet link over the in-process port, whose far
// end is the simulated controller with an OBD module (and its boot loader)
// unless a test leaves it off, and a switch panel. The model is wired to the link once the link is open:
// the open does not start its connect procedure, and each test makes the
// requests it is about. Its events are recorded, and a test may act on each
// as it comes.
#include "controller/TModelLinkWiring.h"
#include "controller/TSterownik.h"
#include "link/TMorvConnection.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimObdBootLoader.h"
#include "tests/support/SimObdModule.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

class ModelOnSimPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module.BootLoader = &ObdLoader;
        if (WithObdModule)
            Sim.SetObdModule(&Module);
        Port = new SimCommPort(&Link, &Sim);
        Link.SetCommPort(Port);
        ASSERT_TRUE(Link.Open());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Link.IsRxTimerEnabled(); }, 30000));
        Wiring.Bind();
    }
    void TearDown() override
    {
        Wiring.Unbind();
        Link.Close();
    }

    void OnEvent(TControllerEvent Code, std::intptr_t Argument1, std::intptr_t)
    {
        Events.push_back(Code);
        Arguments.push_back(Argument1);
        if (EventHook)
            EventHook(Code);
    }
    int Count(int Code) const { return static_cast<int>(std::count(Events.begin(), Events.end(), Code)); }
    // Argument 1 of each event of the code, in order.
    std::vector<std::intptr_t> ArgumentsOf(int Code) const
    {
        std::vector<std::intptr_t> arguments;
        for (std::size_t i = 0; i < Events.size(); ++i)
            if (Events[i] == Code)
                arguments.push_back(Arguments[i]);
        return arguments;
    }
    void ClearEvents()
    {
        Events.clear();
        Arguments.clear();
    }
    bool Idle() { return !Link.GetTxBusy() && Link.GetTxQue().empty() && Port->Pending() == 0; }
    bool Settle()
    {
        return QTest::qWaitFor([this] { return Idle(); }, 60000);
    }

    // Connects as the port's open does, until live data flow.
    void ConnectUntilLiveData()
    {
        Model.StartConnectProcedure(true, true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }, 60000))
            << "stage " << Model.ConnectStage();
        ASSERT_TRUE(Settle());
    }

    // The panel answers a new session with its hello and identity, and the
    // model reads its current block.
    void MeetSwitchPanel()
    {
        ASSERT_TRUE(Model.SwitchPanel().StartSession(true, 1));
        ASSERT_TRUE(Settle());
        ASSERT_EQ(Model.SwitchPanel().Info[53], 1) << "the panel runs its firmware";
        ClearEvents();
    }

    // A controller of type letter Letter whose firmware and switch type
    // drive a digital panel; letter 42 limits the pass-through to the panel
    // to 80 bytes. Its model powers the panel whatever the live data say.
    void DigitalPanelController(std::uint8_t Letter)
    {
        QByteArray identification = Sim.Identification();
        identification[1] = static_cast<char>(Letter);
        identification[44] = 20;
        Sim.SetIdentification(identification);
        ASSERT_TRUE(Model.SendIdentify(false, false, 250, 0));
        ASSERT_TRUE(Settle());
        Model.Limits[112 * 4] = 3;
        Model.Limits[112 * 4 + 1] = 0;
        ASSERT_TRUE(Model.Switch().HasDigitalPanel());
    }

    // A derived fixture's constructor may leave the module off the line.
    bool WithObdModule = true;
    SimController Sim;
    SimObdModule Module{ 6 };
    SimObdBootLoader ObdLoader;
    TMorvConnection Link{ nullptr };
    SimCommPort* Port = nullptr; // owned by the link
    std::vector<int> Events;
    std::vector<std::intptr_t> Arguments; // argument 1 of each event
    std::function<void(int)> EventHook;
    TSterownik Model{ TControllerEventHandler(this, &ModelOnSimPort::OnEvent) };
    TModelLinkWiring Wiring{ Link, Model };
};
