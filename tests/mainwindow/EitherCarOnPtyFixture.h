#pragma once
// The car the simulator tool serves, as a row of a test: with its classic
// switch or with the digital panel, whose information comes after the
// connection has finished.
#include "tests/mainwindow/CarOnPtyFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct TCar {
    const char* Name;
    bool DigitalPanel;
};

inline void PrintTo(const TCar& Car, std::ostream* Out)
{
    *Out << Car.Name;
}

class EitherCarOnPtyFixture : public CarOnPtyFixture, public ::testing::WithParamInterface<TCar> {
protected:
    bool DigitalPanel() const override { return GetParam().DigitalPanel; }
};

// Each car once, named by its row.
inline auto EitherCar()
{
    return ::testing::Values(TCar{ "ClassicSwitch", false }, TCar{ "DigitalPanel", true });
}
inline std::string CarName(const ::testing::TestParamInfo<TCar>& Info)
{
    return Info.param.Name;
}
