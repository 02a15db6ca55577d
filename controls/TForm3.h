#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm3 : public TForm {
    Q_OBJECT
public:
    explicit TForm3(TComponent* AOwner);
};

extern TForm3* Form3;
