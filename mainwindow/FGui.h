#pragma once
#include "platform/vcl/TForm.h"

// The program's main window.
class TFrmGui : public TForm {
    Q_OBJECT
public:
    explicit TFrmGui(TComponent* AOwner);
};

extern TFrmGui* FrmGui;
