/*
 * Creates the wizard's pages and enters them in the navigator's table, through which they are
 * later reached by number. The constructor must run before the navigator shows a page, since until
 * then the table's windows are null. Translate goes through that same table rather than the named
 * members.
 */
#include "mainwindow/TWizardPages.h"

#include "foundation/TModulJezyka.h"
#include "mainwindow/TGridColumnRoom.h"
#include "mainwindow/TWizardNavigator.h"
#include "pages/wizard/TCreatorFinalPage.h"
#include "pages/wizard/TCreatorPageAdaptation.h"
#include "pages/wizard/TCreatorPageCalibration.h"
#include "pages/wizard/TCreatorPageComponents.h"
#include "pages/wizard/TCreatorPageEngineConfig.h"
#include "pages/wizard/TCreatorPageEngineInfo.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "pages/wizard/TCreatorPageOutputControl.h"
#include "pages/wizard/TCreatorPageSwitchConfig.h"
#include "pages/wizard/TCreatorPageSwitchOpts.h"
#include "pages/wizard/TCreatorPageVehicleInfo.h"
#include "pages/wizard/TCreatorStartPage.h"
#include "platform/vcl/TButton.h"

TWizardPages::TWizardPages(TForm* Owner, TWizardNavigator& Navigator)
    : Start(new TCreatorStartPage(Owner))
    , VehicleInfo(new TCreatorPageVehicleInfo(Owner))
    , EngineInfo(new TCreatorPageEngineInfo(Owner))
    , EngineRPM(new TCreatorPageEngineRPM(Owner))
    , EngineConfig(new TCreatorPageEngineConfig(Owner))
    , OutputControl(new TCreatorPageOutputControl(Owner))
    , Components(new TCreatorPageComponents(Owner))
    , SwitchConfig(new TCreatorPageSwitchConfig(Owner))
    , SwitchOpts(new TCreatorPageSwitchOpts(Owner))
    , Calibration(new TCreatorPageCalibration(Owner))
    , Adaptation(new TCreatorPageAdaptation(Owner))
    , Final(new TCreatorFinalPage(Owner))
    , FNavigator(Navigator)
{
    TCreatorPage* pages[] = { Start, VehicleInfo, EngineInfo, EngineRPM, EngineConfig, OutputControl, Components,
        SwitchConfig, SwitchOpts, Calibration, Adaptation, Final };
    // The place in this array becomes the page number, so the order must agree with the
    // navigator's constants: Calibration stands at 9 and Adaptation at 10. The table has exactly
    // as many entries as the array, and its operator[] checks no bounds.
    for (std::size_t index = 0; index < std::size(pages); ++index)
        FNavigator.Table()[index].Window = pages[index];
    // The page's font grows with the window faster than the calculator's
    // column: the column widens for its caption.
    TGridColumnRoom::Keep(OutputControl->Button1);
}

void TWizardPages::Translate(TModulJezyka& Language) const
{
    // The table's pointers become null when their windows are destroyed; the cast then gives null
    // and the entry is passed over.
    for (const TWizardNavigator::TEntry& entry : FNavigator.Table())
        if (auto* page = qobject_cast<TForm*>(entry.Window.data()))
            Language.TranslateForm(page);
}
