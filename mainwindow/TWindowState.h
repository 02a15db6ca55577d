#pragma once
#include "platform/vcl/TColor.h"

#include <QString>
#include <cstdint>

class TOpcjeProgramuRejestr;

// What the main window remembers between runs besides the program options:
// the connection, chart colours and choices, folders, the customer's data.
struct TWindowState {
    // Port kind of the last good connection: 2 FTDI cable, 4 WLAN module,
    // anything else a serial port.
    std::int32_t ConnectionKind = 0;
    QString PortName;
    std::int32_t PortNumber = 0;
    bool ConnectAtStart = false;
    TColor PetrolColour = 0x0000FF;
    TColor GasColour = 0xFF0000;
    TColor DifferenceColour = 0xA600;
    TColor CursorColour = 160;
    TColor SelectionColour = 0x8000;
    // 2 all lines, 1 automatic, 0 manual.
    std::int32_t ScopeLayoutMode = 1;
    bool ScopeZeroLine = true;
    QString SettingsFolder;
    QString RecordingFolder;
    QString PictureFolder;
    std::int32_t SidePanelSizeMode = 0;
    // 0 standard, 1 USA.
    std::int32_t UnitSystem = 0;
    std::int32_t Language = 3;
    bool JoinSwitchSelections = true;
    QString CustomerName;
    QString CustomerEmail;
    QString CustomerTelephone;
    std::int32_t AverageSpeed = 50;

    bool operator==(const TWindowState&) const = default;

    // Every value read from the open key, a missing or mistyped one taking
    // its default; the folders default to Documents.
    static TWindowState Load(TOpcjeProgramuRejestr& Store, const QString& Documents);
    void Save(TOpcjeProgramuRejestr& Store) const;
};
