#pragma once
// The simulated controller: the peer at the far end of the line in tests. It
// takes the bytes the program sends, finds requests with the program's own
// scanner and answers them with packets built by the program's own code.
// It echoes the line, as a half-duplex line does, answers the
// identification request of the first controller and reads of its memory
// pages, and puts every answer through its fault script.
#include "tests/support/SimFaultScript.h"

class SimObdModule;

#include <QByteArray>
#include <map>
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

    // The memory pages it serves: area 1 pages 0-7 (256 bytes), area 3
    // pages 0-3 (500 bytes) and area 5 page 0 (512 bytes). Empty for others.
    QByteArray Page(int area, int page) const;
    void SetPage(int area, int page, const QByteArray& data);
    // How many requests it has answered (before faults).
    int Answered() const { return FAnswered; }

    SimFaultScript& Faults() { return FFaults; }

    // The OBD side that answers requests of its packet class; null for none.
    void SetObdModule(SimObdModule* Module) { FObdModule = Module; }

private:
    void Answer(const QByteArray& request);
    void Put(const QByteArray& reply);

    bool FEcho = true;
    QByteArray FIdentification;
    std::map<std::pair<int, int>, QByteArray> FPages;
    QByteArray FInput;
    std::vector<SimLineChunk> FOutput;
    SimFaultScript FFaults;
    int FAnswered = 0;
    SimObdModule* FObdModule = nullptr;
};
