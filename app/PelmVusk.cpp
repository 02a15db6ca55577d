/*
 * Sets up the application, creates its forms in a fixed order and hands control to the message
 * loop. One try block covers all of it, so an exception from creating a form skips the remaining
 * forms and Run. Either way the exception is shown and the function still returns 0.
 */
#include "app/PelmVusk.h"

#include "controls/TForm3.h"
#include "controls/TForm4.h"
#include "controls/TForm5.h"
#include "controls/TForm6.h"
#include "controls/TForm7.h"
#include "controls/TForm8.h"
#include "mainwindow/FGui.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TApplication.h"

int PelmVuskMain(int& argc, char** argv)
{
    try {
        Application->Initialize(argc, argv);
        Application->SetTitle(QStringLiteral("PELM-VUSK"));
        // In the VCL the first form created becomes the main form, so FrmGui has to stay first.
        Application->CreateForm(FrmGui);
        Application->CreateForm(FrmPobieranieAktualizacji);
        Application->CreateForm(FrmRejestrTankowania);
        Application->CreateForm(FrmWartosciOBD);
        Application->CreateForm(FrmUstawieniaAFR);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        Application->CreateForm(Form6);
        Application->CreateForm(Form7);
        Application->CreateForm(Form8);
        Application->CreateForm(WndNozzleCalc);
        Application->CreateForm(WndPasswordLock);
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(&e);
    } catch (...) {
        // An exception of another type carries no Exception to show, so a local one is passed
        // instead.
        Exception e{ QString() };
        Application->ShowException(&e);
    }
    return 0;
}
