#pragma once
#include "pages/TEscapeForm.h"

class TAdvStringGrid;
class TCustomPanel;
using TPanel = TCustomPanel;
class TStatusBar;

// The controller's freeze frames, one column a frame, and the reason of the
// chosen frame's switch to petrol above them.
class TFrmRamkiZamrozone : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmRamkiZamrozone(TComponent* AOwner);

    TPanel* Panel1;
    TAdvStringGrid* asgridRamkiZamrozone;
    TStatusBar* StatusBar1;

    // Every column as wide as its longest text.
    void FitColumns();
};
