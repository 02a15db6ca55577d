#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm5 : public TForm {
    Q_OBJECT
public:
    explicit TForm5(TComponent* AOwner);
};

extern TForm5* Form5;
