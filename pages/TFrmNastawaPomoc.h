#pragma once
#include "pages/TEscapeForm.h"

class TMemo;

// The help text of one setting, in a small window that stays on top; the
// main window gives it its caption and text. A double click closes it.
class TFrmNastawaPomoc : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmNastawaPomoc(TComponent* AOwner);

    TMemo* memoHelp;

private:
    void memoHelpDblClick(TObject* Sender);
};
