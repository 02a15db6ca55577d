#pragma once
// What the controller keeps of the car: the vehicle information block
// (memory area 7) parsed into its record and written back, and the OBD freeze
// frames of memory area 1. It reaches the controller only through its host;
// the blocks are the model's images. Main thread only.
#include "controller/ECUFreezeFrame1_t_.h"
#include "controller/TInformacjeSamochod.h"
#include "controller/TWriteName.h"

#include <QString>

#include <cstdint>
#include <vector>

class TVehicleHost;
struct TControllerImages;

class TVehicleRecord {
public:
    TVehicleRecord(TVehicleHost& Host, TControllerImages& Images);
    TVehicleRecord(const TVehicleRecord&) = delete;
    TVehicleRecord& operator=(const TVehicleRecord&) = delete;

    static void ParseVehicleInfo(TInformacjeSamochod& Record, const std::uint8_t* Block);
    // The vehicle block's record parsed anew.
    void ParseVehicleInfo();
    const TInformacjeSamochod& GetVehicleInfo() const { return VehicleInfo; }
    // Whether the block's write was queued.
    bool WriteVehicleInfo(const TWriteName& Name);
    // The vehicle block stores its texts in the code page of the program's
    // languages: a text with a character outside it cannot be stored.
    static bool CanStoreVehicleText(const QString& Text);
    void RebuildFreezeFrameList();
    bool RequestFreezeFrames();

    TInformacjeSamochod VehicleInfo;
    std::vector<ECUFreezeFrame1_t_> FreezeFrames;

private:
    TVehicleHost& FHost;
    TControllerImages& FImages;
};
