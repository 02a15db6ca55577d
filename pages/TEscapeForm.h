#pragma once
#include "platform/vcl/TForm.h"

// A secondary window that closes on Escape once none of its controls takes
// the key: a grid with a selection clears it first.
class TEscapeForm : public TForm {
    Q_OBJECT
public:
    explicit TEscapeForm(TComponent* AOwner);

    void Dispatch(TMessage& Message) override;
};
