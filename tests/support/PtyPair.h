#pragma once
#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for tests of the real serial port: the program opens
// SlavePath with its port; the test plays the far end on the master side.
// Closing the master hangs the line up, as pulling the cable does.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Valid() const { return master_ >= 0; }
    const QString& SlavePath() const { return slavePath_; }
    int Master() const { return master_; }

    // Writes all of Bytes to the far end's side of the line.
    bool Write(const QByteArray& Bytes);
    // Reads until Count bytes have come or Milliseconds have passed.
    QByteArray Read(int Count, int Milliseconds);
    void CloseMaster();

private:
    int master_ = -1;
    QString slavePath_;
};
