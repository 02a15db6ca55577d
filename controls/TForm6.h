#pragma once
#include "platform/vcl/TForm.h"

// A further gauge window.
class TForm6 : public TForm {
    Q_OBJECT
public:
    explicit TForm6(TComponent* AOwner);
};

extern TForm6* Form6;
