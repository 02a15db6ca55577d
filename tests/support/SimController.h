#pragma once
// The simulated controller: the peer at the far end of the line in tests. It
// takes the bytes the program sends, finds requests with the program's own
// scanner and answers them with packets built by the program's own code.
// It echoes the line, as a half-duplex line does, answers the
// identification request of the first controller and reads of its memory
// pages, and puts every answer through its fault script.
#include "tests/support/SimBootLoader.h"
#include "tests/support/SimFaultScript.h"
#include "tests/support/SimMemory.h"
#include "tests/support/SimSecondController.h"
#include "tests/support/SimSwitchPanel.h"

class SimEngine;
class SimObdModule;

#include <QByteArray>
#include <memory>
#include <utility>
#include <vector>

class SimController {
public:
    static constexpr int IdentificationSize = 94;

    SimController();

    // Bytes from the program's end of the line.
    void Receive(const QByteArray& bytes);
    // Everything put on the line since the last call: echoes and answers.
    QByteArray TakeOutput();
    // The same with the silences the faults put between them.
    std::vector<SimLineChunk> TakeChunks();

    void SetEcho(bool echo) { FEcho = echo; }
    const QByteArray& Identification() const { return FIdentification; }
    void SetIdentification(const QByteArray& block);

    // The memory pages it serves (SimMemory's areas), read and written by
    // the program; it answers its commands and live-data requests too, the
    // latter with the session the last identification request carried.
    // Empty for pages it does not have.
    QByteArray Page(int area, int page) const;

    SimFaultScript& Faults() { return FFaults; }

    // The switch panel behind the pass-through, and the controller's boot
    // loader (256-byte blocks), entered and left by the boot commands.
    SimSwitchPanel& Panel() { return FPanel; }
    SimBootLoader& BootLoader() { return FBootLoader; }
    SimMemory& Memory() { return FMemory; }
    // A second controller on the line; null for none.
    void SetSecondController(std::unique_ptr<SimSecondController> Second) { FSecond = std::move(Second); }

    // The OBD side that answers requests of its packet class; null for none.
    // A second side of the other class (the controller's own OBD beside the
    // module) is added; a module that streams sends its status frame after
    // each live-data reply, as the bus carries it.
    void SetObdModule(SimObdModule* Module);
    void AddObdSide(SimObdModule* Side) { FObdSides.push_back(Side); }
    // Every write of the program as the line brought it, and every
    // protocol-1 packet of the program found in them, in order.
    std::vector<QByteArray> Writes;
    std::vector<QByteArray> Requests;
    // The engine whose live data it answers with and which takes its
    // commands and settings writes; null for a record of zeros.
    void SetEngine(SimEngine* Engine) { FEngine = Engine; }

private:
    void Answer(const QByteArray& request);
    // A protocol-2 packet complete at the front of the input, or 0.
    qsizetype PassedThroughLength() const;
    // Pass-through, boot commands and firmware blocks; true when handled.
    bool AnswerBootLoader(const QByteArray& request);
    // A reply through the controller's faults, DelayMs late (a bus device's own delay).
    void Put(const QByteArray& reply, int DelayMs = 0);
    void PutLiveReply(const QByteArray& reply);

    bool FEcho = true;
    QByteArray FIdentification;
    SimMemory FMemory;
    std::unique_ptr<SimSecondController> FSecond;
    QByteArray FInput;
    std::vector<SimLineChunk> FOutput;
    SimFaultScript FFaults;
    bool FPassThrough = false;
    SimSwitchPanel FPanel;
    SimBootLoader FBootLoader{ 256 };
    std::vector<SimObdModule*> FObdSides;
    SimEngine* FEngine = nullptr;
};
