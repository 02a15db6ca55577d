#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm4 : public TForm {
    Q_OBJECT
public:
    explicit TForm4(TComponent* AOwner);
};

extern TForm4* Form4;
