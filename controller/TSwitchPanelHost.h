#pragma once
// What the switch-panel link needs of the controller object besides its
// channel and the switch's kind: whether a calibration runs, the status the
// display shows, the limit of the packets passed back from the panel, and
// the gate the user's writes pass.
#include "controller/TWriteNaming.h"

#include <cstdint>

class TSwitchPanelHost {
public:
    virtual bool IsCalibrating() const = 0;
    // The controller's status word with its error flags, and the gas level
    // the display shows.
    virtual std::uint16_t SwitchPanelStatusWord() const = 0;
    virtual std::uint8_t PanelDisplayLevel() const = 0;
    virtual void SetPassThroughLimit(int Index, std::int32_t Limit) = 0;
    virtual TWriteNaming& WriteNaming() = 0;

protected:
    ~TSwitchPanelHost() = default;
};
