#pragma once
// The real road to the simulated controller: a pseudo-terminal whose slave
// the program opens with its serial port, and a thread on the master side
// that plays the line and the controller. Every byte on the line takes its
// character time (11 bits at 19200 baud by default): the request comes back
// as an echo at that pace, the answer follows it, and the faults' silences
// keep the line quiet. The thread sleeps in poll() until a byte is due or
// the program writes.
#include "tests/support/PtyPair.h"
#include "tests/support/SimController.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How long a test waits for the program to connect over the paced line and
// for what follows a connect. A Debug build with the sanitizers connects in
// 6-9 s on a quiet machine and took up to 21.6 s with eight copies of the
// window tests beside eight busy loops (load 27-43 on 8 cores).
inline constexpr int PtyConnectWait = 60000;

class SimPtyLine {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimPtyLine(std::uint32_t BaudRate = 19200, int BitsPerByte = 11);
    ~SimPtyLine();
    SimPtyLine(const SimPtyLine&) = delete;
    SimPtyLine& operator=(const SimPtyLine&) = delete;

    bool Valid() const { return pty_.Valid() && heldSlave_ >= 0 && stopFd_ >= 0 && resumeFd_ >= 0; }
    const QString& SlavePath() const { return pty_.SlavePath(); }

    // The controller, under the line's lock (the line's thread serves it).
    void WithController(const std::function<void(SimController&)>& Use);
    // Milliseconds from the last byte the line carried to the controller
    // towards the program to the first byte of the program's next write.
    std::vector<double> Gaps();
    // For each write of the program that the line carries bytes back for (its
    // echo, the reply), milliseconds from its arrival to the last of them, by
    // the line's own schedule: what a reply time-out started at the write
    // must cover, however late this thread got to send the bytes.
    std::vector<double> AnswerSpans();
    // The master end has been closed (the controller vanished).
    bool HungUp();
    // How many protocol-1 requests of the program the controller has taken.
    std::size_t RequestCount();
    // The controller stops, as a process stopped by a signal does: it takes
    // nothing from the line and sends nothing, not even echoes, while the
    // program's writes wait in the terminal. Resumed, it takes all of them
    // at once and answers each in turn, the backlog back to back.
    void Stop();
    void Resume();
    // Bytes the program wrote that the controller has not taken yet.
    int Backlog();

private:
    struct Scheduled {
        QByteArray Bytes;
        Clock::time_point FirstDue; // the first byte is on the line at this time
        qsizetype Sent = 0;
    };

    void Run();
    void TakeInput(Clock::time_point Now);
    void SendDue(Clock::time_point Now);
    bool Drained() const { return out_.empty(); }

    PtyPair pty_;
    // The line keeps its terminal's number for as long as it lives, even
    // after the far end has hung up: a name left pointing at that number
    // must never lead a program to a terminal made later by someone else.
    int heldSlave_ = -1;
    int stopFd_ = -1;
    int resumeFd_ = -1;
    Clock::duration charTime_;
    std::mutex mutex_;
    SimController controller_;
    std::vector<Scheduled> out_;
    Clock::time_point lineFree_{};
    Clock::time_point lastSent_{};
    bool sentSinceInput_ = false;
    bool hungUp_ = false;
    bool stopped_ = false;
    Clock::time_point stoppedAt_{};
    std::vector<double> gaps_;
    std::vector<double> answerSpans_;
    std::thread thread_;
};
