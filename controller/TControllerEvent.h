#pragma once
// The numbered events the controller model reports to its owner, with two
// pointer-sized arguments (0 unless the code says otherwise). Codes that are
// never raised have no name.
#include "platform/vcl/TClosure.h"

#include <cstdint>

enum TControllerEvent : int {
    ceArchiveLoaded = 1,
    ceSettingsRead = 2,
    ceIdentified = 3,
    // Argument 1: the address of the 128-byte live record; argument 2: 128.
    ceLiveData = 4,
    // Argument 1: the address of a TLinkClosedInfo; argument 2: 4.
    ceLinkClosed = 5,
    ceLinkResult = 6,
    ceHistoryRead = 9,
    ceErrorListsRead = 10,
    ceVehicleInfoRead = 11,
    ceFirmwareBlockSent = 12,
    // Argument 1: usFinished or usBrokenOff.
    ceFirmwareUploadEnded = 13,
    ceSettingsAfterRestart = 14,
    ceObdSupportInfo = 16,
    ceObdPidSelection = 17,
    ceObdStoredCodes = 18,
    ceObdPendingCodes = 19,
    ceObdMessage10 = 20,
    ceCalibrationFailed = 21,
    ceCalibrationLastStep = 22,
    ceCalibrationProgress = 23,
    ceLiveStatusChanged = 24,
    ceCalibrationQuestion = 26,
    ceDtcReactionListChanged = 28,
    ceMapsChanged = 29,
    ceFreezeFrames = 30,
    ceArchiveSettings1 = 31,
    // An archive's maps and corrections were loaded.
    ceArchiveMapsLoaded = 32,
    ceArchiveUploadStarted = 33,
    // Argument 1: usConfirmed, or usBrokenOff when the upload ended before
    // every write was confirmed (its counts are then already cleared).
    ceArchiveBlockConfirmed = 34,
    ceRecordingLoaded = 35,
    ceOperatingLogLoaded = 36,
    ceArchiveUnreadable = 38,
    ceArchiveIdentityLoaded = 39,
    // Argument 1: 1000, 1001 or 253 + value.
    ceStatusInformation = 40,
    ceArchiveWritten = 41,
    ceOldOperatingLogLoaded = 42,
    ceArchiveInvalid = 43,
    ceArchiveRefusedOnGas = 47,
    cePortOpening = 48,
    ceInjectorMaskAcknowledged = 51,
    ceSettingsAvailability = 52,
    ceObdModuleIdentified = 53,
    ceObdFirmwareBlockSent = 54,
    // Argument 1: usFinished or usBrokenOff.
    ceObdFirmwareUploadEnded = 55,
    ceObdStatusFrame = 56,
    ceObdModuleOnly = 57,
    ceActiveBlockSet = 58,
    ceMasterOrSlave = 59,
    ceSingleController = 60,
    ceArchiveNewerLayout = 61,
    ceArchiveObdCodes = 62,
    ceArchiveObdIdentity = 63,
    ceSwitchTestNeedsFirmware = 67,
    ceSwitchTestImpossible = 68,
    ceGasLevelSettingsWritten = 69,
    ceRefuelLogRead = 70,
    // Argument 1: usConfirmed for each block sent; usFinished or usBrokenOff
    // when the upload ends.
    cePanelFirmwareBlock = 71,
    cePanelState = 73,
    cePanelData = 74,
    ceSettingsWrittenOnce = 75,
    // Writes were dropped or lost before the controller confirmed them, or a
    // user's write was refused as no controller could take it:
    // TSterownik::TakeUnwrittenWrites and TakeRefusedWrites name them.
    ceSettingsNotWritten = 76,
    // A read of the OBD trouble codes began (the list emptied) or its
    // answers will not come.
    ceObdCodeRead = 77,
    // The model is about to take the images of another connection or of a
    // file: until the owner returns, it holds the last controller's or file's.
    ceImagesToBeReplaced = 78,
};

// How an upload stands, in argument 1 of its events.
enum TUploadState : int { usBrokenOff = -1, usConfirmed = 0, usFinished = 1 };

// The owner's event handler: (code, argument 1, argument 2).
using TControllerEventHandler = TClosure<void(TControllerEvent, std::intptr_t, std::intptr_t)>;
// The owner's log handler: (text, platform colour value).
using TControllerLogHandler = TClosure<void(const class QString&, std::uint32_t)>;
