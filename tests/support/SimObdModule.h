#pragma once
// The simulated OBD side behind the simulated controller: the vehicle's
// supported PIDs and their values, stored and pending trouble codes, the
// answering ECUs, the PID reading list and a settings block. It answers
// either as the controller's own OBD (packet class 5) or as the separate OBD
// module (class 6), and makes the status frames the module sends.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

class SimObdBootLoader;

class SimObdModule {
public:
    explicit SimObdModule(std::uint8_t Context = 6);

    std::uint8_t Context() const { return FContext; }
    // The replies to one request of the program (a whole protocol-1 packet
    // as sent); none when the request is not for this OBD side.
    std::vector<QByteArray> Answer(const QByteArray& Request);

    // A status frame (message 129): link state and step, error flags, and
    // the values of the PIDs in the reading list when the vehicle link is up.
    QByteArray StatusFrame() const;
    // The same status without the packet around it, as the controller's own
    // OBD side reports it inside its live data.
    QByteArray Status() const;

    // The vehicle: PID values (data bytes A...), which makes a PID supported;
    // trouble codes as text ("P0133"); the ECUs that answer.
    void SetPid(std::uint8_t Pid, const QByteArray& Value) { FPids[Pid] = Value; }
    QStringList StoredCodes;
    QStringList PendingCodes;
    std::vector<std::uint32_t> Ecus{ 0x7E8 };
    // High nibble of status byte 0: 12 to 14 connected to the vehicle.
    std::uint8_t LinkState = 12;
    std::uint8_t ErrorFlags = 0;
    // Status byte 3: the value of the map cell the module learned.
    std::uint8_t LearnedValue = 0;
    // The PIDs the module reads, the first OwnCount of them on its own.
    std::vector<std::uint8_t> ReadingList{ 0x0C, 0x0D };
    std::uint8_t OwnCount = 1;
    QByteArray Settings = QByteArray(256, '\0');
    // The module's identity answer to a new session: normal firmware,
    // hardware 16 built 2020-07-29.
    QByteArray Identity;
    // Sends its status frame after each of the controller's live-data replies.
    bool Streams = false;
    // How many erase requests arrived.
    int Erased = 0;
    // The module's boot loader, answering its own messages; null for none.
    SimObdBootLoader* BootLoader = nullptr;

private:
    QByteArray Reply(std::uint8_t Message, const QByteArray& Data) const;
    QByteArray Codes(const QStringList& Texts) const;

    std::uint8_t FContext;
    std::map<std::uint8_t, QByteArray> FPids;
};
