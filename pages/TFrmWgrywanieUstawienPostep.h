#pragma once
#include "platform/vcl/TForm.h"

class TGroupBox;
class TProgressBar;

// The progress of writing a settings archive to the controller.
class TFrmWgrywanieUstawienPostep : public TForm {
    Q_OBJECT
public:
    explicit TFrmWgrywanieUstawienPostep(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TProgressBar* pbarWgrywanie;
};
