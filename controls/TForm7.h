#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm7 : public TForm {
    Q_OBJECT
public:
    explicit TForm7(TComponent* AOwner);
};

extern TForm7* Form7;
