/*
 * Empties OnClose during Close, then restores it, so Form must outlive Close.
 */
#include "mainwindow/CloseFormSilently.h"

#include "platform/vcl/TForm.h"

void CloseFormSilently(TForm* Form)
{
    const TCloseEvent handler = Form->OnClose;
    Form->OnClose = TCloseEvent();
    Form->Close();
    Form->OnClose = handler;
}
