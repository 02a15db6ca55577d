#pragma once
#include "platform/vcl/TForm.h"

// The controller's password-lock window.
class TWndPasswordLock : public TForm {
    Q_OBJECT
public:
    explicit TWndPasswordLock(TComponent* AOwner);
};

extern TWndPasswordLock* WndPasswordLock;
