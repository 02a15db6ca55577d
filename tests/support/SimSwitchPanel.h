#pragma once
// The simulated switch panel on the controller's bus, spoken to in protocol 2
// through the controller's pass-through: session, identity, keep-alive,
// lights and sounds, its two blocks read whole or in pieces and written by
// offset, and its boot loader that asks for a firmware image block by block.
// Its replies pass through a fault script of its own: a panel that vanishes
// leaves the controller answering while the bus beyond it falls silent.
#include "tests/support/SimFaultScript.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class SimSwitchPanel {
public:
    static constexpr int InfoSize = 55;
    static constexpr int IdentitySize = 43;
    static constexpr int SettingsSize = 229;

    SimSwitchPanel();

    // One protocol-2 packet from the program as it travels on the line; the
    // panel's answers as they travel back, after its faults.
    std::vector<SimLineChunk> Receive(const QByteArray& Packet);
    SimFaultScript& Faults() { return FFaults; }

    // The identifier its firmware images carry at byte 16.
    std::uint32_t Identifier = 0x00210021;
    std::uint16_t FirmwareBlockSize = 64;
    std::uint16_t FirmwareBlockCount = 64;
    // The current block: 0 the short block (an LED panel), 1 the settings
    // block (an RGB panel).
    int BlockIndex = 1;
    // Its firmware's version; 1.2.3 has sounds and intro.
    std::array<std::uint8_t, 3> Version{ 1, 2, 3 };
    QByteArray ShortBlock;
    QByteArray Settings;
    // The image bytes its boot loader received.
    QByteArray Firmware;
    bool InBootLoader() const { return FBootLoader; }
    std::uint8_t Session() const { return FSession; }

    // Block writes it still takes before it drops off the bus, -1 for no
    // end; once gone it answers nothing until Gone is cleared.
    int WritesBeforeGone = -1;
    bool Gone = false;

    int Sessions = 0;
    int KeepAlives = 0;
    // Display frames: light states (127) and light frames (129).
    int Displays = 0;
    QByteArray LastLights;
    QByteArray LastFrame;
    // Each write into a block: its offset and its length.
    std::vector<std::pair<int, int>> Writes;
    std::vector<std::uint8_t> Sounds;
    // Restorations of the factory settings.
    int FactoryResets = 0;

private:
    std::vector<QByteArray> Answer(const QByteArray& Packet);
    QByteArray Reply(std::uint8_t Message, const QByteArray& Data, std::uint8_t Status = 0) const;
    QByteArray Info() const;
    QByteArray& Block();
    static QByteArray FactorySettings();

    bool FBootLoader = false;
    bool FAnnounceBootLoader = false;
    std::uint8_t FSession = 0;
    SimFaultScript FFaults;
};
