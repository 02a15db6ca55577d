/*
 * One flag, set by a throwing step and never cleared, bars later ordinary steps; further
 * exceptions are reported too.
 */
#include "mainwindow/TShutdownSteps.h"

#include "platform/vcl/TApplication.h"

void TShutdownSteps::Run(TObject* Sender)
{
    bool failed = false;
    for (const TStep& step : FSteps) {
        if (failed && !step.Always)
            continue;
        try {
            step.Run();
        } catch (...) {
            failed = true;
            Application->HandleException(Sender);
        }
    }
}
