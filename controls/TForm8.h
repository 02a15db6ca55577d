#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm8 : public TForm {
    Q_OBJECT
public:
    explicit TForm8(TComponent* AOwner);
};

extern TForm8* Form8;
