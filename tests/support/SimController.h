#pragma once
// The simulated controller: the peer at the far end of the line in tests. It
// takes the bytes the program sends, finds requests with the program's own
// scanner and answers them with packets built by the program's own code.
// So far it echoes the line, as a half-duplex line does, and answers the
// identification request of the first controller.
#include <QByteArray>

class SimController {
public:
    static constexpr int IdentificationSize = 94;

    SimController();

    // Bytes from the program's end of the line.
    void Receive(const QByteArray& bytes);
    // Everything put on the line since the last call: echoes and answers.
    QByteArray TakeOutput();

    void SetEcho(bool echo) { FEcho = echo; }
    const QByteArray& Identification() const { return FIdentification; }
    void SetIdentification(const QByteArray& block);

private:
    void Answer(const QByteArray& request);

    bool FEcho = true;
    QByteArray FIdentification;
    QByteArray FInput;
    QByteArray FOutput;
};
