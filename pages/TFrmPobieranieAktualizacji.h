#pragma once
#include "platform/vcl/TForm.h"

class TProgressBar;

// The window that shows the progress of an update download.
class TFrmPobieranieAktualizacji : public TForm {
    Q_OBJECT
public:
    explicit TFrmPobieranieAktualizacji(TComponent* AOwner);

    TProgressBar* ProgressBar;
};

extern TFrmPobieranieAktualizacji* FrmPobieranieAktualizacji;
