#pragma once

#include "controller/TIdentyfikacjaSterownika.h"
#include "controller/TNastawa.h"
#include "controller/TParametrBiezacy.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The controller's memory as the program holds it: the images each read
// fills and each write sends, and the tables built from them. The windows
// edit them in place; the model sends what changed.
struct TControllerImages {
    static constexpr unsigned SettingCount = 300;
    static constexpr unsigned LiveValueCount = 35;
    static constexpr unsigned ObdPidCount = 136;
    static constexpr unsigned UnitTextCount = 28;
    static constexpr unsigned MapSize = 1024;
    static constexpr unsigned MapWidth = 32;
    static constexpr unsigned LiveRecordSize = 128;
    // Where the model's own bytes of the live record begin.
    static constexpr unsigned LiveRecordKeptFrom = 117;
    static constexpr unsigned ScopeBufferSize = 10 * 1024 * 1024;
    static constexpr unsigned MultiplierSize = 512;

    TControllerImages();

    // Keeps a copy of a recording's first bytes, at most ScopeBufferSize of
    // them, in ScopeBuffer; gives how many it kept.
    std::size_t KeepRecording(const std::uint8_t* Data, std::int64_t Count);

    TIdentyfikacjaSterownika FirstBlock;
    TIdentyfikacjaSterownika SecondBlock;
    TIdentyfikacjaSterownika ActiveBlock;
    std::array<std::uint8_t, 256> VehicleBlock{};
    std::array<std::uint8_t, 1024> Limits{};
    std::array<std::uint8_t, LiveRecordSize> LiveRecord{};
    // How many bytes of LiveRecord the last live-data reply brought.
    std::uint32_t LiveRecordLength = 0;
    // Service options the administration window sets; bit 3 offers the map
    // chart's idle scale.
    std::uint8_t ServiceOptions = 0;
    std::array<std::uint8_t, 512> HistoryArea{};
    std::array<std::uint8_t, 128> ErrorData{};
    std::array<std::uint8_t, 256> FreezeFrameArea{};
    std::array<std::uint8_t, MapSize> Bank1Correction{};
    std::array<std::uint8_t, MapSize> Bank2Correction{};
    std::array<std::array<std::uint8_t, MapSize>, 4> ObdMaps{};
    std::array<std::uint8_t, MapSize> PetrolMap{};
    std::array<std::uint8_t, MapSize> GasMap{};
    // The recording last saved or opened, as long as it is; empty before.
    std::vector<std::uint8_t> ScopeBuffer;
    std::array<std::uint8_t, MultiplierSize> Multiplier{};
    std::array<std::uint8_t, 256> Settings{};
    // The settings block as the controller last sent it, before any edit:
    // what a detection is compared with besides the edited image.
    std::array<std::uint8_t, 256> ReferenceSettings{};
    std::array<std::uint8_t, 256> CorrectionBuffer{};
    std::array<std::uint8_t, 768> CorrectionTables{};
    std::array<std::uint8_t, 512> RefuelLog{};
    // The refuel log came from a file in its 32-bit form, which holds fewer records.
    bool RefuelLogWideForm = false;
    // The gas pressure the map chart collected per load bin, and the same
    // plus the manifold pressure.
    std::array<std::int32_t, 256> PressureTableA{};
    std::array<std::int32_t, 256> PressureTableB{};
    std::vector<TNastawa> Nastawy;
    std::vector<TParametrBiezacy> LiveValues;
    std::vector<QString> UnitTexts;
};
