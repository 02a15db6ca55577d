// The firmware lists and uploads as the main window holds them.
#include "controller/LogColours.h"
#include "controller/SwitchPanelBlock.h"
#include "controller/TSterownik.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TFirmwareCatalogue.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TFirmwareUploadStart.h"
#include "platform/rcdata/RcData.h"

#include <algorithm>

namespace {

constexpr unsigned PanelState = 53;
// Start of a run of 43 bytes in the panel's block, offsets 55 to 97.
constexpr unsigned PanelApplication = 55;
constexpr unsigned PanelApplicationSize = 43;

} // namespace

void TFrmGui::BuildFirmwareParts()
{
    FFirmwareCatalogue = std::make_unique<TFirmwareCatalogue>([](int Id) { return RcData::Load(Id); });
    for (const int id : { TFirmwareCatalogue::ControllerArchive, TFirmwareCatalogue::SwitchArchive }) {
        // An empty text means the archive was loaded. A failure is only logged, and the other
        // archive still gets its turn.
        const QString error = FFirmwareCatalogue->LoadEmbeddedFirmwareImages(id);
        if (!error.isEmpty())
            WriteLogText(QStringLiteral("Firmware archive %1: %2").arg(id).arg(error), LogColours::Red);
    }
    FFirmwarePage = std::make_unique<TFirmwarePage>(*this);
    // Page, lists and upload are made in this order because each takes the ones before it by
    // reference.
    FFirmwareLists = std::make_unique<TFirmwareLists>(*this, *FFirmwarePage, *FFirmwareCatalogue);
    FFirmwareUpload = std::make_unique<TFirmwareUploadStart>(*this, *FFirmwarePage, *FFirmwareLists);
}

void TFrmGui::OnSwitchPanelData(TControllerEvent Code)
{
    if (Code == cePanelState) {
        FFirmwareLists->FillSwitchFirmwareList(FController->ConnectStage() <= 10);
        return;
    }
    bool identitySet = false;
    // One nonzero byte among the 43 is enough to count as an identity.
    for (unsigned i = 0; i < PanelApplicationSize; ++i)
        identitySet |= SwitchPanelBlockByte(*FController, PanelApplication + i) != 0;
    const bool valid = SwitchPanelBlockByte(*FController, PanelState) != 255 && identitySet;
    // The controls are off while the list is refilled and then follow the verdict: a state byte of
    // 255 or an identity of zeros keeps them off.
    FFirmwareLists->EnableSwitchFirmwareControls(false);
    FFirmwareLists->FillSwitchFirmwareList(false);
    FFirmwareLists->EnableSwitchFirmwareControls(valid);
    ReportVisiblePanels();
}
